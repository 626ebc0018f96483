#ifndef VZ_ENGINE_CORE_OBJECTS_STREAM_ACCESS_H
#define VZ_ENGINE_CORE_OBJECTS_STREAM_ACCESS_H

// The loaded bytes of one stream: raw, decrypted, or decrypted and decoded.
// Lives on the stack of the code that loads a stream; borrowed data must not
// outlive the stream.

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

class PdfDictionary;
class PdfObject;
class PdfStream;

class StreamAccess {
 public:
  StreamAccess() = default;
  ~StreamAccess();
  StreamAccess(const StreamAccess&) = delete;
  StreamAccess& operator=(const StreamAccess&) = delete;

  // Loads the stream (an object of another kind, or null, loads nothing).
  // raw: decrypted but not decoded. expectedSize: the caller's estimate of the
  // decoded size (0 when unknown). imageMode: the image loaders' request to
  // stop before image filters. True when something was loaded; otherwise data
  // is null and size 0. A memory stream without filters (or any memory stream
  // when raw) lends its own bytes.
  bool LoadAllData(const PdfObject* stream, bool raw = false, uint32_t expectedSize = 0,
                   bool imageMode = false);

  const uint8_t* GetData() const { return data_; }
  uint32_t GetSize() const { return size_; }
  bool IsOwned() const { return owned_; }
  const PdfStream* GetStream() const { return stream_; }
  // When decoding stopped at an image filter: its name and parameters.
  const ByteString& GetImageFilter() const { return imageFilter_; }
  PdfDictionary* GetImageParams() const { return imageParams_; }

  // Hands the bytes to the caller (free with MemFree): owned data is given up,
  // borrowed data is copied. Null when nothing is loaded or memory runs out.
  uint8_t* DetachData();

 private:
  void Reset();
  // Makes bytes (the raw buffer or borrowed memory) the loaded data.
  void KeepBytes(const uint8_t* bytes);

  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  bool owned_ = false;
  ByteString imageFilter_;
  PdfDictionary* imageParams_ = nullptr;
  const PdfStream* stream_ = nullptr;
  uint8_t* rawBuffer_ = nullptr;
};

}  // namespace vz

#endif
