/*
 * Holds the one program-wide pointer to the decoding and decryption services and forwards calls
 * from the object code to it. Without services, decoding fails and so does decrypting data with a
 * handler, while strings are left as they are.
 */
#include "engine/core/objects/stream_services.h"

#include "engine/core/container/binary_buffer.h"

namespace vz {

namespace {
StreamServices* g_streamServices = nullptr;
}  // namespace

void SetStreamServices(StreamServices* services) { g_streamServices = services; }
StreamServices* GetStreamServices() { return g_streamServices; }

namespace objects_internal {

bool DecodeStreamData(const uint8_t* data, uint32_t size, const PdfDictionary* dict,
                      uint32_t expectedSize, bool imageMode, uint32_t outputLimit, uint8_t*& out,
                      uint32_t& outSize, uint32_t& outputUsed, ByteString& imageFilter,
                      PdfDictionary*& imageParams) {
  if (!g_streamServices) return false;
  return g_streamServices->DecodeStreamData(data, size, dict, expectedSize, imageMode,
                                            outputLimit, out, outSize, outputUsed, imageFilter,
                                            imageParams);
}

bool DecryptData(SecurityHandler* handler, uint32_t objNum, uint32_t genNum, const uint8_t* data,
                 uint32_t size, BinaryBuffer& out) {
  // Tested before the services, so that data that needs no decryption is copied even when none are
  // installed.
  if (!handler) return out.AppendBlock(data, static_cast<int32_t>(size));
  if (!g_streamServices) return false;
  return g_streamServices->DecryptData(handler, objNum, genNum, data, size, out);
}

void DecryptString(SecurityHandler* handler, uint32_t objNum, uint32_t genNum, ByteString& string) {
  // There is no result to check: the caller is not told whether the string was decrypted or left
  // unchanged.
  if (handler && g_streamServices) g_streamServices->DecryptString(handler, objNum, genNum, string);
}

}  // namespace objects_internal
}  // namespace vz
