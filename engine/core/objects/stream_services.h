#ifndef VZ_ENGINE_CORE_OBJECTS_STREAM_SERVICES_H
#define VZ_ENGINE_CORE_OBJECTS_STREAM_SERVICES_H

// The decoding and decryption that stream loading and string reading call,
// gathered in one place (internal to the objects folder).

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

class BinaryBuffer;
class PdfDictionary;
class SecurityHandler;

namespace objects_internal {

// Runs the filters of dict over data. On success out/outSize are the result
// (out may be data itself; any other block passes to the caller), and
// imageFilter/imageParams name the image filter decoding stopped at.
bool DecodeStreamData(const uint8_t* data, uint32_t size, const PdfDictionary* dict,
                      uint32_t expectedSize, bool imageMode, uint8_t*& out, uint32_t& outSize,
                      ByteString& imageFilter, PdfDictionary*& imageParams);

// Decrypts size bytes of object (objNum, genNum) into out.
bool DecryptData(SecurityHandler* handler, uint32_t objNum, uint32_t genNum, const uint8_t* data,
                 uint32_t size, BinaryBuffer& out);

// Decrypts a string of object (objNum, genNum) in place.
void DecryptString(SecurityHandler* handler, uint32_t objNum, uint32_t genNum, ByteString& string);

}  // namespace objects_internal
}  // namespace vz

#endif
