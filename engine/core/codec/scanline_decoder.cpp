/*
 * Serves rows by number from a decoder that only moves forward, using rowsDecoded_ as its
 * position.
 */
#include "engine/core/codec/scanline_decoder.h"

namespace vz {

bool ScanlineDecoder::Restart() {
  lastRow_ = nullptr;
  if (!v_Rewind()) {
    rowsDecoded_ = -1;
    return false;
  }
  rowsDecoded_ = 0;
  return true;
}

const uint8_t* ScanlineDecoder::DecodeOneRow() {
  const uint8_t* row = v_GetNextLine();
  if (!row) return nullptr;
  lastRow_ = row;
  ++rowsDecoded_;
  return row;
}

const uint8_t* ScanlineDecoder::ReadRowByRule(int row) {
  if (rowsDecoded_ < 0 || row < 0) return nullptr;
  if (rowsDecoded_ > 0 && row == rowsDecoded_ - 1) return lastRow_;
  // With 5 rows decoded, row 4 is the kept pointer; row 2 rewinds, discards rows 0 and 1, then
  // decodes.
  if (row < rowsDecoded_ && !Restart()) return nullptr;
  while (rowsDecoded_ < row) {
    if (!DecodeOneRow()) return nullptr;
  }
  return DecodeOneRow();
}

}  // namespace vz
