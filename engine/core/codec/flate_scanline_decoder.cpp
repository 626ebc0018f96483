/*
 * Inflates an image one row at a time into a single reused buffer, so a returned row lasts only
 * until the next one is asked for. Create checks the geometry, sets up the buffer and ends in
 * Restart; v_Rewind begins a new inflate stream over the same borrowed input.
 */
#include "engine/core/codec/flate_scanline_decoder.h"

#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {

FlateScanlineDecoder::~FlateScanlineDecoder() { MemFree(rowBuffer_); }

bool FlateScanlineDecoder::Create(const uint8_t* data, uint32_t size, int width, int height,
                                  int components, int bitsPerComponent, PdfDictionary*) {
  rowsDecoded_ = -1;
  if (width <= 0 || height <= 0 || components <= 0 || bitsPerComponent <= 0) return false;
  uint64_t rowBits = static_cast<uint64_t>(width) * static_cast<uint64_t>(components) *
                     static_cast<uint64_t>(bitsPerComponent);
  // Rows are padded to whole bytes: 10 one-bit samples take (10 + 7) / 8 = 2 bytes.
  uint64_t rowSize = (rowBits + 7) / 8;
  if (rowSize > kMaxRowSize) return false;
  data_ = data;
  size_ = data ? size : 0;
  width_ = width;
  height_ = height;
  components_ = components;
  bitsPerComponent_ = bitsPerComponent;
  rowSize_ = static_cast<uint32_t>(rowSize);
  MemFree(rowBuffer_);
  rowBuffer_ = static_cast<uint8_t*>(MemAlloc(rowSize_));
  if (!rowBuffer_) return false;
  std::memset(rowBuffer_, 0, rowSize_);
  return Restart();
}

bool FlateScanlineDecoder::v_Rewind() {
  // Inflate cannot step backwards, so going back to the first row needs a fresh context.
  flate_.Reset(FlateCreate());
  if (!flate_.Get()) return false;
  FlateSetInput(flate_.Get(), data_, size_);
  return true;
}

const uint8_t* FlateScanlineDecoder::v_GetNextLine() {
  if (!flate_.Get() || !rowBuffer_ || rowsDecoded_ >= height_) return nullptr;
  FlateOutput(flate_.Get(), rowBuffer_, rowSize_);
  // inflate's result is not looked at; room left in the buffer is what shows that the data ran out
  // or broke within this row.
  lastRowComplete_ = FlateGetAvailOut(flate_.Get()) == 0;
  return rowBuffer_;
}

uint32_t FlateScanlineDecoder::GetSrcOffset() { return FlateGetTotalIn(flate_.Get()); }

ScanlineDecoder* CreateFlateScanlineDecoder() { return New<FlateScanlineDecoder>(); }

}  // namespace vz
