#ifndef VZ_ENGINE_CORE_CODEC_DCT_SCANLINE_DECODER_H
#define VZ_ENGINE_CORE_CODEC_DCT_SCANLINE_DECODER_H

#include "engine/core/codec/jpeg_adapter.h"
#include "engine/core/codec/scanline_decoder.h"

namespace vz {

// Rows of a DCTDecode (JPEG) image at the JPEG's own size and output colour
// space; the caller's width and height are not used. Bytes before the first
// FF D8 are ignored.
class DctScanlineDecoder : public ScanlineDecoder {
 public:
  DctScanlineDecoder() = default;
  ~DctScanlineDecoder() override;

  // Fails when the header cannot be read (truncated data included) or the JPEG
  // has fewer components than asked for.
  bool Create(const uint8_t* data, uint32_t size, int width, int height, int components,
              int bitsPerComponent, PdfDictionary* params) override;
  void GetInfo(int& width, int& height, int& components, int& bitsPerComponent,
               uint32_t& flags) override;
  uint32_t GetSrcOffset() override;

 protected:
  bool v_Rewind() override;
  const uint8_t* v_GetNextLine() override;

 private:
  void DestroyContext();

  JpegContext* jpeg_ = nullptr;
  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  int width_ = 0;
  int height_ = 0;
  int components_ = 0;
  uint8_t* rowBuffer_ = nullptr;
};

}  // namespace vz

#endif
