// Stretch throughput: a 2000 x 2000 ARGB image reduced to 800 x 800 and enlarged
// to 4000 x 4000, by StretchTo (which takes the row path for sources this
// large), by the row path and by the two-pass stretcher. Prints megapixels per
// second of output.

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/bitmap/stretch.h"

namespace {

using Clock = std::chrono::steady_clock;

void Fill(vz::Bitmap& bitmap) {
  uint32_t seed = 12345;
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    uint8_t* row = bitmap.GetScanline(y);
    for (int x = 0; x < bitmap.GetWidth() * 4; ++x) {
      seed = seed * 1103515245u + 12345u;
      row[x] = static_cast<uint8_t>(seed >> 24);
    }
  }
}

// mode: 0 StretchTo, 1 row path, 2 two-pass.
double Run(vz::Bitmap& source, int width, int height, int mode, int repeats) {
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    const Clock::time_point start = Clock::now();
    vz::Bitmap* result = nullptr;
    if (mode == 0) {
      result = source.StretchTo(width, height, 0);
    } else {
      result = vz::New<vz::Bitmap>();
      if (result && result->Create(width, height, vz::BitmapFormat::Argb)) {
        vz::IntRect clip{0, 0, width, height};
        if (!vz::StretchBitmap(result, width, height, clip, &source, mode == 1 ? 1 : 0)) {
          std::printf("stretch failed\n");
        }
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!result) {
      std::printf("allocation failed\n");
      return 0;
    }
    vz::Delete(result);
    if (seconds < best) best = seconds;
  }
  return static_cast<double>(width) * height / 1e6 / best;
}

}  // namespace

int main() {
  vz::Bitmap source;
  if (!source.Create(2000, 2000, vz::BitmapFormat::Argb)) {
    std::printf("cannot create the source\n");
    return 1;
  }
  Fill(source);
  const char* modes[] = {"StretchTo", "row path", "two-pass"};
  const int sizes[][2] = {{800, 800}, {4000, 4000}};
  for (const auto& size : sizes) {
    for (int mode = 0; mode < 3; ++mode) {
      const double rate = Run(source, size[0], size[1], mode, 3);
      std::printf("2000x2000 ARGB -> %dx%d %-10s %8.1f Mpixel/s (output)\n", size[0], size[1],
                  modes[mode], rate);
    }
  }
  return 0;
}
