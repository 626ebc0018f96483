#ifndef VZ_ENGINE_CORE_CODEC_FILTER_IMAGE_H
#define VZ_ENGINE_CORE_CODEC_FILTER_IMAGE_H

// Push filters for the image codings that the chain can decode: DCT (rows of
// samples through the JPEG adapter) and CCITT fax (rows of bits through the
// fax line routines). Both keep the input they could not use yet and join it
// in front of the next chunk.

#include <cstdint>

#include "engine/core/codec/fax_decoder.h"
#include "engine/core/codec/stream_filter.h"

namespace vz {

struct JpegContext;

// Delivers the JPEG's rows (width × components bytes each, in the library's
// default output colour space); a JPEG error ends the data.
class DctFilter : public StreamFilter {
 public:
  DctFilter() = default;
  ~DctFilter() override;

 protected:
  void v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) override;
  void v_FilterFinish(BinaryBuffer&) override {}

 private:
  // Decodes from input; false when the data has ended.
  bool Decode(BinaryBuffer& out);

  JpegContext* context_ = nullptr;
  BinaryBuffer pending_;
  uint8_t* row_ = nullptr;
  uint32_t rowSize_ = 0;
  int width_ = 0;
  int height_ = 0;
  int components_ = 0;
  bool headerRead_ = false;
  int rowsDelivered_ = 0;
};

// Delivers rows of (Columns + 7) / 8 bytes. A row is decoded only once enough
// input is in hand that more input cannot change it; a row that cannot be
// decoded whatever follows ends the data, and so do Rows rows.
class FaxFilter : public StreamFilter {
 public:
  // Null when the line buffers cannot be had. The parameters are clamped.
  static FaxFilter* Create(const FaxParams& params);
  // Use Create, which also makes the line buffers.
  explicit FaxFilter(const FaxParams& params);
  ~FaxFilter() override;

  const FaxParams& GetParams() const { return params_; }

 protected:
  void v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) override;
  // Decodes the rows that the pending bits still hold.
  void v_FilterFinish(BinaryBuffer& out) override;

 private:
  enum RowResult { kRowDone, kRowNeedsInput, kRowFailed };

  void DecodeRows(BinaryBuffer& out, bool finishing);
  RowResult DecodeRow(FaxInput* in, bool finishing);

  FaxParams params_;
  uint32_t rowBytes_;
  uint8_t* line_ = nullptr;
  uint8_t* refLine_ = nullptr;
  int rowsDelivered_ = 0;
  BinaryBuffer pending_;
  uint32_t bitOffset_ = 0;
  // Input bytes (from the row's first byte) to wait for before the next try
  // at a row that ran out of input.
  uint32_t retryBytes_ = 0;
};

}  // namespace vz

#endif
