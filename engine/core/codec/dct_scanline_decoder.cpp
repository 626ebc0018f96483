/*
 * Serves the rows of a JPEG held in memory, one per call, through the JPEG adapter. Create keeps a
 * pointer to the caller's bytes, which must outlive the decoder, then reads the header and
 * allocates one row buffer that each decoded row overwrites. v_Rewind starts again at the first
 * row by building a new decompressor over the same bytes.
 */
#include "engine/core/codec/dct_scanline_decoder.h"

#include "engine/core/base/memory.h"

namespace vz {

DctScanlineDecoder::~DctScanlineDecoder() {
  DestroyContext();
  MemFree(rowBuffer_);
}

void DctScanlineDecoder::DestroyContext() {
  JpegDestroy(jpeg_);
  jpeg_ = nullptr;
}

bool DctScanlineDecoder::Create(const uint8_t* data, uint32_t size, int, int, int components,
                                int, PdfDictionary*) {
  rowsDecoded_ = -1;
  if (!data) size = 0;
  // Writing i + 1 < size keeps the look-ahead in bounds and also holds for size 0, where size - 1
  // would wrap.
  for (uint32_t i = 0; i + 1 < size; ++i) {
    if (data[i] == 0xFF && data[i + 1] == 0xD8) {
      data += i;
      size -= i;
      break;
    }
  }
  data_ = data;
  size_ = size;
  if (!Restart()) return false;
  JpegGetInfo(jpeg_, &width_, &height_, &components_);
  if (width_ <= 0 || height_ <= 0 || components_ <= 0 || components_ < components) {
    rowsDecoded_ = -1;
    DestroyContext();
    return false;
  }
  // libjpeg limits each dimension to 65500 and components to 4 for its output.
  uint64_t rowSize = (static_cast<uint64_t>(width_) * static_cast<uint64_t>(components_) + 3) &
                     ~static_cast<uint64_t>(3);
  // Rows are padded to 4 bytes: width 5 with 3 components needs 15 and gets 16.
  MemFree(rowBuffer_);
  rowBuffer_ = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(rowSize)));
  if (!rowBuffer_) {
    rowsDecoded_ = -1;
    DestroyContext();
    return false;
  }
  return true;
}

bool DctScanlineDecoder::v_Rewind() {
  DestroyContext();
  jpeg_ = JpegCreate(JpegAllocHook, JpegFreeHook);
  if (!jpeg_) return false;
  JpegSetInput(jpeg_, data_, size_);
  // All the data is at hand, so a suspension means it is truncated.
  if (JpegReadHeader(jpeg_) != JpegReady) {
    DestroyContext();
    return false;
  }
  return true;
}

const uint8_t* DctScanlineDecoder::v_GetNextLine() {
  if (!jpeg_ || !rowBuffer_) return nullptr;
  return JpegReadScanline(jpeg_, rowBuffer_) ? rowBuffer_ : nullptr;
}

void DctScanlineDecoder::GetInfo(int& width, int& height, int& components, int& bitsPerComponent,
                                 uint32_t& flags) {
  width = width_;
  height = height_;
  components = components_;
  bitsPerComponent = 8;
  flags = 0;
}

uint32_t DctScanlineDecoder::GetSrcOffset() {
  if (!jpeg_) return 0;
  // Counted from the FF D8 that Create moved data_ to, not from the caller's pointer.
  return size_ - JpegGetAvailIn(jpeg_);
}

}  // namespace vz
