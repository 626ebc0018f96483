#include "engine/core/codec/filter_decrypt.h"

#include "engine/core/crypto/security_handler.h"

namespace vz {

DecryptFilter::DecryptFilter(SecurityHandler* handler, uint32_t objNum, uint32_t genNum)
    : m_handler(handler), m_objNum(objNum), m_genNum(genNum) {}

DecryptFilter::~DecryptFilter() {
  if (m_context) m_handler->DecryptAbort(m_context);
}

void DecryptFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  if (!m_handler) {
    ReportEndOfData();
    return;
  }
  if (!m_context) {
    m_context = m_handler->DecryptStart(m_objNum, m_genNum);
    if (!m_context) {
      ReportEndOfData();
      return;
    }
  }
  if (!m_handler->DecryptStream(m_context, data, data ? size : 0, out)) ReportEndOfData();
}

void DecryptFilter::v_FilterFinish(BinaryBuffer& out) {
  ReportEndOfData();
  if (!m_context) return;
  void* context = m_context;
  m_context = nullptr;
  m_handler->DecryptFinish(context, out);
}

}  // namespace vz
