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

  uint32_t GetRowSize() const { return m_rowSize; }

  // The largest row this decoder accepts.
  static constexpr uint32_t kMaxRowSize = 1u << 26;

 protected:
  bool v_Rewind() override;
  const uint8_t* v_GetNextLine() override;

 private:
  FlateContextHolder m_flate;
  const uint8_t* m_data = nullptr;
  uint32_t m_size = 0;
  int m_width = 0;
  int m_height = 0;
  int m_components = 0;
  int m_bitsPerComponent = 0;
  uint32_t m_rowSize = 0;
  uint8_t* m_rowBuffer = nullptr;
};

// A decoder that is not yet created, or null.
ScanlineDecoder* CreateFlateScanlineDecoder();

}  // namespace vz

#endif
