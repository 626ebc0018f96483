/*
 * Merges one glyph mask into a larger one pixel by pixel. The overlap of the two is worked out
 * first, then each source pixel is read as a coverage of 0 to 255 whatever its depth and written
 * in the dest's depth.
 */
#include "engine/render/glyph_mask_union.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/bitmap/bitmap.h"

namespace vz {
namespace {

// The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
bool SourceBit(const uint8_t* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

}  // namespace

void UniteMaskInto(Bitmap* dest, int left, int top, BitmapSource* source) {
  if (!dest || !source || !dest->GetBuffer() || !source->GetBuffer()) return;
  if (!dest->IsMaskType() || !source->IsMaskType()) return;
  // Sums are 64-bit so an extreme offset cannot overflow. With left = -3, x0 is 0 and reading
  // starts at source column 3.
  const int64_t x0 = std::max<int64_t>(left, 0);
  const int64_t y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(left) + source->GetWidth(), dest->GetWidth());
  const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(top) + source->GetHeight(), dest->GetHeight());
  const bool destBits = dest->GetBPP() == 1;
  const bool sourceBits = source->GetBPP() == 1;
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* d = dest->GetScanline(static_cast<int>(y));
    const uint8_t* s = source->GetScanline(static_cast<int>(y - top));
    for (int64_t x = x0; x < x1; ++x) {
      const int sx = static_cast<int>(x - left);
      const int coverage = sourceBits ? (SourceBit(s, sx) ? 255 : 0) : s[sx];
      if (destBits) {
        if (coverage >= 128) d[x >> 3] = static_cast<uint8_t>(d[x >> 3] | (0x80 >> (x & 7)));
      } else if (coverage > d[x]) {
        d[x] = static_cast<uint8_t>(coverage);
      }
    }
  }
}

}  // namespace vz
