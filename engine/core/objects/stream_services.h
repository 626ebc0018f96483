#ifndef VZ_ENGINE_CORE_OBJECTS_STREAM_SERVICES_H
#define VZ_ENGINE_CORE_OBJECTS_STREAM_SERVICES_H

// The decoding and decryption that stream loading and string reading need.
// Both live above the objects (the codec and crypto folders), so the objects
// reach them through this interface, which the codec folder installs
// (InstallStreamCodecs, engine/core/codec/stream_codecs.h) when the engine
// starts. Until then a filtered or encrypted stream gives no data and a string
// is read as it stands in the file.

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

class BinaryBuffer;
class PdfDictionary;
class SecurityHandler;

class StreamServices {
 public:
  // Runs the filters of dict over data. On success out/outSize are the result
  // (out may be data itself; any other block passes to the caller), and
  // imageFilter/imageParams name the image filter decoding stopped at. The
  // filters together produce at most outputLimit bytes (the data ends there);
  // outputUsed receives what they produced.
  virtual bool DecodeStreamData(const uint8_t* data, uint32_t size, const PdfDictionary* dict,
                                uint32_t expectedSize, bool imageMode, uint32_t outputLimit,
                                uint8_t*& out, uint32_t& outSize, uint32_t& outputUsed,
                                ByteString& imageFilter, PdfDictionary*& imageParams) = 0;
  // Decrypts size bytes of object (objNum, genNum) into out.
  virtual bool DecryptData(SecurityHandler* handler, uint32_t objNum, uint32_t genNum,
                           const uint8_t* data, uint32_t size, BinaryBuffer& out) = 0;
  // Decrypts a string of object (objNum, genNum) in place.
  virtual void DecryptString(SecurityHandler* handler, uint32_t objNum, uint32_t genNum,
                             ByteString& string) = 0;

 protected:
  // Never destroyed through this interface.
  ~StreamServices() = default;
};

// The installed services (borrowed; they live as long as the program), or null.
void SetStreamServices(StreamServices* services);
StreamServices* GetStreamServices();

namespace objects_internal {

// The installed service, or a failure when none is installed (DecryptData
// without a handler copies the bytes).
bool DecodeStreamData(const uint8_t* data, uint32_t size, const PdfDictionary* dict,
                      uint32_t expectedSize, bool imageMode, uint32_t outputLimit, uint8_t*& out,
                      uint32_t& outSize, uint32_t& outputUsed, ByteString& imageFilter,
                      PdfDictionary*& imageParams);
bool DecryptData(SecurityHandler* handler, uint32_t objNum, uint32_t genNum, const uint8_t* data,
                 uint32_t size, BinaryBuffer& out);
void DecryptString(SecurityHandler* handler, uint32_t objNum, uint32_t genNum, ByteString& string);

}  // namespace objects_internal
}  // namespace vz

#endif
