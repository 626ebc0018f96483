#ifndef VZ_TESTS_RENDER_RENDER_TEST_UTIL_H
#define VZ_TESTS_RENDER_RENDER_TEST_UTIL_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/page/path_data.h"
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

// Paths from (x, y, type) points.
struct PathPoint {
  float x, y;
  uint8_t type;
};

inline void SetPath(PathData& path, const std::vector<PathPoint>& points) {
  ASSERT_TRUE(path.SetPointCount(static_cast<int32_t>(points.size())));
  for (size_t i = 0; i < points.size(); ++i) {
    path.SetPoint(static_cast<int32_t>(i), points[i].x, points[i].y, points[i].type);
  }
}

// A closed polygon.
inline void SetPolygon(PathData& path, const std::vector<std::pair<float, float>>& corners) {
  std::vector<PathPoint> points;
  for (size_t i = 0; i < corners.size(); ++i) {
    const uint8_t type = i == 0 ? kPathMoveTo
                                : (i + 1 == corners.size() ? kPathLineTo | kPathCloseFlag
                                                           : kPathLineTo);
    points.push_back({corners[i].first, corners[i].second, type});
  }
  SetPath(path, points);
}

// A circle of four cubic arcs.
inline void SetCircle(PathData& path, float cx, float cy, float r) {
  const float k = 0.5522847498f * r;
  SetPath(path, {{cx + r, cy, kPathMoveTo},
                 {cx + r, cy + k, kPathBezierTo},
                 {cx + k, cy + r, kPathBezierTo},
                 {cx, cy + r, kPathBezierTo},
                 {cx - k, cy + r, kPathBezierTo},
                 {cx - r, cy + k, kPathBezierTo},
                 {cx - r, cy, kPathBezierTo},
                 {cx - r, cy - k, kPathBezierTo},
                 {cx - k, cy - r, kPathBezierTo},
                 {cx, cy - r, kPathBezierTo},
                 {cx + k, cy - r, kPathBezierTo},
                 {cx + r, cy - k, kPathBezierTo},
                 {cx + r, cy, kPathBezierTo | kPathCloseFlag}});
}

// The byte of an 8-bit bitmap.
inline int Byte(Bitmap* bitmap, int x, int y) { return bitmap->GetScanline(y)[x]; }

// Sum of the coverage of a Mask8, in pixels.
inline double CoveredArea(Bitmap* mask) {
  double sum = 0;
  for (int y = 0; y < mask->GetHeight(); ++y) {
    for (int x = 0; x < mask->GetWidth(); ++x) sum += mask->GetScanline(y)[x];
  }
  return sum / 255;
}

// With VZ_RENDER_DUMP set to a folder, writes an 8-bit bitmap there as a PGM
// picture (look at it, or turn it into PNG with ImageMagick's convert).
inline void DumpGrey(Bitmap* bitmap, const char* name) {
  const char* folder = std::getenv("VZ_RENDER_DUMP");
  if (!folder || bitmap->GetBPP() != 8) return;
  const std::string path = std::string(folder) + "/" + name + ".pgm";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  std::fprintf(file, "P5\n%d %d\n255\n", bitmap->GetWidth(), bitmap->GetHeight());
  for (int y = 0; y < bitmap->GetHeight(); ++y) {
    std::fwrite(bitmap->GetScanline(y), 1, static_cast<size_t>(bitmap->GetWidth()), file);
  }
  std::fclose(file);
}

}  // namespace testing_util
}  // namespace vz

#endif
