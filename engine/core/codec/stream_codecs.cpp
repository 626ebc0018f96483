/*
 * Connects the objects' stream services to the filter chain and to the security handler passed in
 * with each call. Decryption runs start, stream and finish in that order, and a failure at any
 * step returns false. The single service object has no fields, so calls share no state through it.
 */
#include "engine/core/codec/stream_codecs.h"

#include "engine/core/base/owned.h"
#include "engine/core/codec/decode_filters.h"
#include "engine/core/container/binary_buffer.h"
#include "engine/core/crypto/security_handler.h"
#include "engine/core/objects/stream_services.h"

namespace vz {

namespace {

class StreamCodecs final : public StreamServices {
 public:
  bool DecodeStreamData(const uint8_t* data, uint32_t size, const PdfDictionary* dict,
                        uint32_t expectedSize, bool imageMode, uint32_t outputLimit, uint8_t*& out,
                        uint32_t& outSize, uint32_t& outputUsed, ByteString& imageFilter,
                        PdfDictionary*& imageParams) override {
    return DecodeFilters(data, size, dict, expectedSize, imageMode, out, outSize, imageFilter,
                         imageParams, outputLimit, &outputUsed);
  }

  bool DecryptData(SecurityHandler* handler, uint32_t objNum, uint32_t genNum,
                   const uint8_t* data, uint32_t size, BinaryBuffer& out) override {
    uint32_t reserve = handler->DecryptGetSize(size);
    // The plain data is never longer than the encrypted data.
    if (reserve > size) reserve = size;
    // Reserve is given a signed 32-bit count, so a size above INT32_MAX is refused before the
    // cast.
    if (reserve > static_cast<uint32_t>(INT32_MAX)) return false;
    out.Reserve(static_cast<int32_t>(reserve));
    // Frees a context that was not finished (a failed chunk, or an allocation
    // failure unwinding through here).
    DecryptContextOwner context(handler->DecryptStart(objNum, genNum),
                                DecryptContextReleaser{handler});
    if (!context) return false;
    if (!handler->DecryptStream(context.Get(), data, size, out)) return false;
    // The owner lets go of the context before DecryptFinish gets it, so its destructor does not
    // free a finished context again.
    return handler->DecryptFinish(context.Release(), out);
  }

  void DecryptString(SecurityHandler* handler, uint32_t objNum, uint32_t genNum,
                     ByteString& string) override {
    handler->DecryptString(objNum, genNum, string);
  }
};

// Static storage keeps the object alive after InstallStreamCodecs returns, since only its address
// is handed over.
StreamCodecs g_streamCodecs;

}  // namespace

void InstallStreamCodecs() { SetStreamServices(&g_streamCodecs); }

}  // namespace vz
