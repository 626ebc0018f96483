#include "engine/core/objects/stream_services.h"

#include "engine/core/container/binary_buffer.h"

namespace vz {
namespace objects_internal {

// Until the decoders and the security handler are linked in, streams with
// filters cannot be decoded and nothing can be decrypted.
bool DecodeStreamData(const uint8_t*, uint32_t, const PdfDictionary*, uint32_t, bool, uint8_t*&,
                      uint32_t&, ByteString&, PdfDictionary*&) {
  return false;
}

bool DecryptData(SecurityHandler*, uint32_t, uint32_t, const uint8_t* data, uint32_t size,
                 BinaryBuffer& out) {
  return out.AppendBlock(data, static_cast<int32_t>(size));
}

void DecryptString(SecurityHandler*, uint32_t, uint32_t, ByteString&) {}

}  // namespace objects_internal
}  // namespace vz
