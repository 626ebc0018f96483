#ifndef VZ_TESTS_RENDER_RENDER_TEST_UTIL_H
#define VZ_TESTS_RENDER_RENDER_TEST_UTIL_H

#include <cstdint>
#include <cstring>

#include "engine/render/clip_region.h"
#include "tests/core/bitmap/bitmap_test_util.h"

namespace vz {
namespace testing_util {

// A Mask8 held by a BitmapRef, every byte set to value.
inline BitmapRef MakeMask(int width, int height, uint8_t value) {
  BitmapRef ref;
  Bitmap* bits = ref.New();
  if (!bits || !bits->Create(width, height, BitmapFormat::Mask8)) return BitmapRef();
  for (int y = 0; y < height; ++y) memset(bits->GetScanline(y), value, static_cast<size_t>(width));
  return ref;
}

inline BitmapPtr MakeFilled(int width, int height, BitmapFormat format, uint32_t argb) {
  BitmapPtr bitmap = Make(width, height, format);
  if (bitmap) bitmap->Clear(argb);
  return bitmap;
}

}  // namespace testing_util
}  // namespace vz

#endif
