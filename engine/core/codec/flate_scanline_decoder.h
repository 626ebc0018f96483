#ifndef VZ_ENGINE_CORE_CODEC_FLATE_SCANLINE_DECODER_H
#define VZ_ENGINE_CORE_CODEC_FLATE_SCANLINE_DECODER_H

#include "engine/core/codec/flate_adapter.h"
#include "engine/core/codec/scanline_decoder.h"

namespace vz {

// Rows of an image whose only filter is FlateDecode (such images carry no
// predictor, so DecodeParms is not read). A data error is not reported: rows
// after it keep what the buffer held (zero before the first row).
class FlateScanlineDecoder : public ScanlineDecoder {
 public:
  FlateScanlineDecoder() = default;
  ~FlateScanlineDecoder() override;

  // Fails when the image geometry is empty or absurd, or memory runs out.
  bool Create(const uint8_t* data, uint32_t size, int width, int height, int components,
              int bitsPerComponent, PdfDictionary* params) override;
  uint32_t GetSrcOffset() override;

  uint32_t GetRowSize() const { return rowSize_; }
  // Whether the data filled the row last handed out. A row past the end of
  // short or broken data is still handed out (it keeps what the buffer
  // held); a reader that must not show such rows asks here.
  bool IsLastRowComplete() const { return lastRowComplete_; }

  // The largest row this decoder accepts.
  static constexpr uint32_t kMaxRowSize = 1u << 26;

 protected:
  bool v_Rewind() override;
  const uint8_t* v_GetNextLine() override;

 private:
  FlateContextHolder flate_;
  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  int width_ = 0;
  int height_ = 0;
  int components_ = 0;
  int bitsPerComponent_ = 0;
  uint32_t rowSize_ = 0;
  uint8_t* rowBuffer_ = nullptr;
  bool lastRowComplete_ = false;
};

// A decoder that is not yet created, or null.
ScanlineDecoder* CreateFlateScanlineDecoder();

}  // namespace vz

#endif
