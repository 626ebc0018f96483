#ifndef VZ_ENGINE_CORE_BITMAP_PIXEL_UTIL_H
#define VZ_ENGINE_CORE_BITMAP_PIXEL_UTIL_H

// Small pixel helpers shared by the bitmap sources.

#include <cstdint>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/bitmap/bitmap.h"

namespace vz {

// Bit x of a 1-bit row, most significant bit first.
inline bool GetRowBit(const uint8_t* row, int64_t x) {
  return ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0;
}
inline void SetRowBit(uint8_t* row, int64_t x, bool on) {
  const uint8_t bit = static_cast<uint8_t>(0x80u >> (x & 7));
  if (on) {
    row[x >> 3] |= bit;
  } else {
    row[x >> 3] &= static_cast<uint8_t>(~bit);
  }
}

// Copies count bits starting at bit srcBit of src to the start of dest; bits of
// dest's last byte beyond count are cleared. Reads no byte past the last bit.
void CopyRowBits(uint8_t* dest, const uint8_t* src, int64_t srcBit, int64_t count);

inline uint32_t DefaultPaletteEntry(int bpp, int index) {
  if (bpp == 1) return index ? 0xFFFFFFFFu : 0xFF000000u;
  return 0xFF000000u + static_cast<uint32_t>(index & 0xFF) * 0x010101u;
}

// B, G, R, A bytes of a 32-bit pixel.
inline void StoreArgb(uint8_t* pixel, uint32_t argb) {
  pixel[0] = static_cast<uint8_t>(argb);
  pixel[1] = static_cast<uint8_t>(argb >> 8);
  pixel[2] = static_cast<uint8_t>(argb >> 16);
  pixel[3] = static_cast<uint8_t>(argb >> 24);
}
inline uint32_t LoadArgb(const uint8_t* pixel) {
  return static_cast<uint32_t>(pixel[0]) | (static_cast<uint32_t>(pixel[1]) << 8) |
         (static_cast<uint32_t>(pixel[2]) << 16) | (static_cast<uint32_t>(pixel[3]) << 24);
}

// Owns a temporary bitmap for the length of a scope.
using OwnedBitmap = OwnedNew<Bitmap>;

// A new bitmap created with the given size and format, or null.
Bitmap* NewBitmap(int width, int height, BitmapFormat format);

// Intersects a clip (when given) with (0, 0, width, height); false when empty.
bool ClipToBounds(const IntRect* clip, int64_t width, int64_t height, IntRect& out);

}  // namespace vz

#endif
