/*
 * Passes encrypted chunks through the security handler in one context, opened for the object and
 * generation number on the first chunk, then closed by v_FilterFinish or aborted by the
 * destructor.
 */
#include "engine/core/codec/filter_decrypt.h"

#include "engine/core/crypto/security_handler.h"

namespace vz {

DecryptFilter::DecryptFilter(SecurityHandler* handler, uint32_t objNum, uint32_t genNum)
    : handler_(handler), objNum_(objNum), genNum_(genNum) {}

DecryptFilter::~DecryptFilter() {
  if (context_) handler_->DecryptAbort(context_);
}

void DecryptFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  if (!handler_) {
    ReportEndOfData();
    return;
  }
  if (!context_) {
    context_ = handler_->DecryptStart(objNum_, genNum_);
    if (!context_) {
      ReportEndOfData();
      return;
    }
  }
  if (!handler_->DecryptStream(context_, data, data ? size : 0, out)) ReportEndOfData();
}

void DecryptFilter::v_FilterFinish(BinaryBuffer& out) {
  ReportEndOfData();
  if (!context_) return;
  void* context = context_;
  // Cleared before DecryptFinish, so that the destructor does not abort a context already
  // finished.
  context_ = nullptr;
  handler_->DecryptFinish(context, out);
}

}  // namespace vz
