#include "engine/core/codec/scanline_decoder.h"

namespace vz {

bool ScanlineDecoder::Restart() {
  m_lastRow = nullptr;
  if (!v_Rewind()) {
    m_rowsDecoded = -1;
    return false;
  }
  m_rowsDecoded = 0;
  return true;
}

const uint8_t* ScanlineDecoder::DecodeOneRow() {
  const uint8_t* row = v_GetNextLine();
  if (!row) return nullptr;
  m_lastRow = row;
  ++m_rowsDecoded;
  return row;
}

const uint8_t* ScanlineDecoder::ReadRowByRule(int row) {
  if (m_rowsDecoded < 0 || row < 0) return nullptr;
  if (m_rowsDecoded > 0 && row == m_rowsDecoded - 1) return m_lastRow;
  if (row < m_rowsDecoded && !Restart()) return nullptr;
  while (m_rowsDecoded < row) {
    if (!DecodeOneRow()) return nullptr;
  }
  return DecodeOneRow();
}

}  // namespace vz
