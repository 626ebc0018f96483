#include "engine/core/codec/fax_scanline_decoder.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_dictionary.h"

namespace vz {

FaxParams FaxReadParams(const PdfDictionary* dict, int width, int height) {
  FaxParams params;
  params.rows = height;
  if (dict) {
    params.k = dict->GetInteger("K");
    params.endOfLine = dict->GetInteger("EndOfLine") != 0;
    params.byteAlign = dict->GetInteger("EncodedByteAlign") != 0;
    params.blackIs1 = dict->GetInteger("BlackIs1") != 0;
    params.columns = dict->GetInteger("Columns", 1728);
    if (params.columns == 0) params.columns = width;
    int rows = dict->GetInteger("Rows");
    if (rows != 0) params.rows = rows;
  }
  FaxClampParams(&params);
  return params;
}

FaxScanlineDecoder::~FaxScanlineDecoder() { FreeLines(); }

void FaxScanlineDecoder::FreeLines() {
  MemFree(m_line);
  MemFree(m_refLine);
  m_line = nullptr;
  m_refLine = nullptr;
}

bool FaxScanlineDecoder::Create(const uint8_t* data, uint32_t size, int width, int height, int,
                                int, PdfDictionary* params) {
  return CreateWithParams(data, size, FaxReadParams(params, width, height), width);
}

bool FaxScanlineDecoder::CreateWithParams(const uint8_t* data, uint32_t size,
                                          const FaxParams& params, int width) {
  m_rowsDecoded = -1;
  FreeLines();
  m_params = params;
  FaxClampParams(&m_params);
  int pixels = m_params.columns;
  if (width > pixels) pixels = width < kFaxMaxColumns ? width : kFaxMaxColumns;
  m_rowSize = (static_cast<uint32_t>(pixels) + 31) / 32 * 4;
  m_input = FaxInput(data, size);
  m_input.FindZeroTail();
  m_line = static_cast<uint8_t*>(MemAlloc(m_rowSize));
  m_refLine = static_cast<uint8_t*>(MemAlloc(m_rowSize));
  if (!m_line || !m_refLine) {
    FreeLines();
    return false;
  }
  std::memset(m_line, 0xFF, m_rowSize);
  return Restart();
}

void FaxScanlineDecoder::GetInfo(int& width, int& height, int& components, int& bitsPerComponent,
                                 uint32_t& flags) {
  width = m_params.columns;
  height = m_params.rows;
  components = 1;
  bitsPerComponent = 1;
  flags = 0;
}

uint32_t FaxScanlineDecoder::GetSrcOffset() {
  uint32_t bytes = m_input.pos / 8 + (m_input.pos % 8 != 0);
  return bytes < m_input.size ? bytes : m_input.size;
}

bool FaxScanlineDecoder::v_Rewind() {
  if (!m_refLine) return false;
  std::memset(m_refLine, 0xFF, m_rowSize);
  m_input.pos = 0;
  return true;
}

const uint8_t* FaxScanlineDecoder::v_GetNextLine() {
  if (!m_line || m_rowsDecoded >= m_params.rows) return nullptr;
  FaxSkipEOL(&m_input);
  if (m_input.AtEnd()) return nullptr;
  std::memset(m_line, 0xFF, m_rowSize);
  // A line that fails to decode is delivered as far as it got.
  FaxDecodeLine(&m_input, m_params.k, m_line, m_refLine, m_params.columns);
  if (m_params.k != 0) std::memcpy(m_refLine, m_line, m_rowSize);
  if (m_params.endOfLine) FaxSkipEOL(&m_input);
  if (m_params.byteAlign) {
    uint32_t aligned = (m_input.pos + 7) & ~7u;
    m_input.pos = aligned < m_input.BitLength() ? aligned : m_input.BitLength();
  }
  if (m_params.blackIs1) {
    for (uint32_t i = 0; i < m_rowSize; ++i) m_line[i] = static_cast<uint8_t>(~m_line[i]);
  }
  return m_line;
}

}  // namespace vz
