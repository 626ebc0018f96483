#ifndef VZ_ENGINE_CORE_CODEC_FAX_SCANLINE_DECODER_H
#define VZ_ENGINE_CORE_CODEC_FAX_SCANLINE_DECODER_H

#include "engine/core/codec/fax_decoder.h"
#include "engine/core/codec/scanline_decoder.h"

namespace vz {

// Rows of a CCITTFaxDecode image. A row that has input is never refused:
// undecodable codes end it early and the rest stays white (black after
// BlackIs1); once the data ends, or Rows rows were delivered, rows are null.
class FaxScanlineDecoder : public ScanlineDecoder {
 public:
  FaxScanlineDecoder() = default;
  ~FaxScanlineDecoder() override;

  // Reads the parameters from the DecodeParms dictionary (see FaxReadParams).
  // Fails only when memory runs out.
  bool Create(const uint8_t* data, uint32_t size, int width, int height, int components,
              int bitsPerComponent, PdfDictionary* params) override;
  // The same with the parameters in hand (clamped here). The row buffer spans
  // at least width pixels as well, so a reader that trusts the image width
  // stays inside it.
  bool CreateWithParams(const uint8_t* data, uint32_t size, const FaxParams& params, int width);

  // Columns, Rows, 1 component, 1 bit, flags 0.
  void GetInfo(int& width, int& height, int& components, int& bitsPerComponent,
               uint32_t& flags) override;
  // Whole bytes up to the input bit position.
  uint32_t GetSrcOffset() override;

  const FaxParams& GetParams() const { return params_; }
  // Bytes in a row: whole 32-bit words.
  uint32_t GetRowSize() const { return rowSize_; }

 protected:
  bool v_Rewind() override;
  const uint8_t* v_GetNextLine() override;

 private:
  void FreeLines();

  FaxParams params_;
  uint32_t rowSize_ = 0;
  FaxInput input_;
  uint8_t* line_ = nullptr;
  uint8_t* refLine_ = nullptr;
};

}  // namespace vz

#endif
