/*
 * Helpers that build bitmaps with known contents, fill them with reproducible noise, read back
 * single pixels and compare whole bitmaps. A test gets an owning BitmapPtr from Make, may
 * randomise it with Fill, and checks results through Pixel, Argb32 or SamePixels. None of them
 * checks coordinates, so callers must stay inside the bitmap.
 */
#ifndef VZ_TESTS_CORE_BITMAP_BITMAP_TEST_UTIL_H
#define VZ_TESTS_CORE_BITMAP_BITMAP_TEST_UTIL_H

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"

namespace vz {
namespace testing_util {

using BitmapPtr = std::unique_ptr<Bitmap, EngineDeleter>;

inline BitmapPtr Make(int width, int height, BitmapFormat format) {
  BitmapPtr bitmap(New<Bitmap>());
  if (!bitmap->Create(width, height, format)) return nullptr;
  // Deterministic contents, padding included, so that no test reads garbage.
  memset(bitmap->GetBuffer(), 0, static_cast<size_t>(bitmap->GetPitch()) * height);
  return bitmap;
}

// Random pixel bytes in the row area (padding left at zero).
inline void Fill(Bitmap* bitmap, std::mt19937& rng) {
  // Rounded up to whole bytes: 29 one-bit pixels give (29 + 7) / 8 = 4, so the 3 spare bits of the
  // last byte become random too.
  const int rowBytes = (bitmap->GetWidth() * bitmap->GetBPP() + 7) / 8;
  for (int y = 0; y < bitmap->GetHeight(); ++y) {
    uint8_t* row = bitmap->GetScanline(y);
    for (int i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(rng());
  }
}

// The leftmost pixel is the highest bit: for x = 1 the shift is 6, so a byte of 0x40 yields true.
inline bool Bit(const uint8_t* row, int x) { return (row[x / 8] >> (7 - x % 8)) & 1; }

// The bytes of pixel (x, y) (one byte 0/1 for 1-bit formats).
inline std::vector<uint8_t> Pixel(Bitmap* bitmap, int x, int y) {
  const uint8_t* row = bitmap->GetScanline(y);
  if (bitmap->GetBPP() == 1) return {static_cast<uint8_t>(Bit(row, x))};
  const int bytes = bitmap->GetBPP() / 8;
  return std::vector<uint8_t>(row + x * bytes, row + (x + 1) * bytes);
}

inline uint32_t Argb32(Bitmap* bitmap, int x, int y) {
  const uint8_t* p = bitmap->GetScanline(y) + x * 4;
  // p[3] is widened to unsigned first, since a byte of 0x80 or more shifted by 24 does not fit a
  // signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Whether two bitmaps hold the same format, size and pixels.
inline ::testing::AssertionResult SamePixels(Bitmap* a, Bitmap* b) {
  if (!a || !b) return ::testing::AssertionFailure() << "null bitmap";
  if (a->GetFormat() != b->GetFormat() || a->GetWidth() != b->GetWidth() ||
      a->GetHeight() != b->GetHeight()) {
    return ::testing::AssertionFailure()
           << "geometry differs: " << a->GetWidth() << "x" << a->GetHeight() << " vs "
           << b->GetWidth() << "x" << b->GetHeight();
  }
  // Palettes and row padding are not compared; a test that cares about the palette must check it
  // separately.
  for (int y = 0; y < a->GetHeight(); ++y) {
    for (int x = 0; x < a->GetWidth(); ++x) {
      if (Pixel(a, x, y) != Pixel(b, x, y)) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

inline const BitmapFormat kAllFormats[] = {
    BitmapFormat::OneBpp, BitmapFormat::EightBpp, BitmapFormat::Rgb,  BitmapFormat::Rgb32,
    BitmapFormat::Mask1,  BitmapFormat::Mask8,    BitmapFormat::Argb,
};

}  // namespace testing_util
}  // namespace vz

#endif
