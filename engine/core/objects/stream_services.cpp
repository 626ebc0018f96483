#include "engine/core/objects/stream_services.h"

#include "engine/core/codec/decode_filters.h"
#include "engine/core/container/binary_buffer.h"
#include "engine/core/crypto/security_handler.h"

namespace vz {
namespace objects_internal {

bool DecodeStreamData(const uint8_t* data, uint32_t size, const PdfDictionary* dict,
                      uint32_t expectedSize, bool imageMode, uint8_t*& out, uint32_t& outSize,
                      ByteString& imageFilter, PdfDictionary*& imageParams) {
  return DecodeFilters(data, size, dict, expectedSize, imageMode, out, outSize, imageFilter,
                       imageParams);
}

namespace {

// Frees a decryption context that was not finished (a failed chunk, or an
// allocation failure unwinding through here).
struct ContextGuard {
  SecurityHandler* handler;
  void* context;
  ~ContextGuard() {
    if (context) handler->DecryptAbort(context);
  }
};

}  // namespace

bool DecryptData(SecurityHandler* handler, uint32_t objNum, uint32_t genNum, const uint8_t* data,
                 uint32_t size, BinaryBuffer& out) {
  if (!handler) return out.AppendBlock(data, static_cast<int32_t>(size));
  uint32_t reserve = handler->DecryptGetSize(size);
  // The plain data is never longer than the encrypted data.
  if (reserve > size) reserve = size;
  if (reserve > static_cast<uint32_t>(INT32_MAX)) return false;
  out.Reserve(static_cast<int32_t>(reserve));
  ContextGuard guard{handler, handler->DecryptStart(objNum, genNum)};
  if (!guard.context) return false;
  if (!handler->DecryptStream(guard.context, data, size, out)) return false;
  void* context = guard.context;
  guard.context = nullptr;
  return handler->DecryptFinish(context, out);
}

void DecryptString(SecurityHandler* handler, uint32_t objNum, uint32_t genNum, ByteString& string) {
  if (handler) handler->DecryptString(objNum, genNum, string);
}

}  // namespace objects_internal
}  // namespace vz
