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

  JpegContext* m_context = nullptr;
  BinaryBuffer m_pending;
  uint8_t* m_row = nullptr;
  uint32_t m_rowSize = 0;
  int m_width = 0;
  int m_height = 0;
  int m_components = 0;
  bool m_headerRead = false;
  int m_rowsDelivered = 0;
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

  const FaxParams& GetParams() const { return m_params; }

 protected:
  void v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) override;
  // Decodes the rows that the pending bits still hold.
  void v_FilterFinish(BinaryBuffer& out) override;

 private:
  enum RowResult { kRowDone, kRowNeedsInput, kRowFailed };

  void DecodeRows(BinaryBuffer& out, bool finishing);
  RowResult DecodeRow(FaxInput* in, bool finishing);

  FaxParams m_params;
  uint32_t m_rowBytes;
  uint8_t* m_line = nullptr;
  uint8_t* m_refLine = nullptr;
  int m_rowsDelivered = 0;
  BinaryBuffer m_pending;
  uint32_t m_bitOffset = 0;
  // Input bytes (from the row's first byte) to wait for before the next try
  // at a row that ran out of input.
  uint32_t m_retryBytes = 0;
};

}  // namespace vz

#endif
