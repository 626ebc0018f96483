// The system font provider: masks of CJK characters drawn through the GDI
// stand-in, at one size (the font and DIB reused) and at alternating sizes (a
// new font and DIB each time). Prints masks per second and microseconds per mask.

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "engine/core/base/memory.h"
#include "engine/core/geometry/matrix.h"
#include "engine/page/gdi_font_provider.h"

namespace {

using Clock = std::chrono::steady_clock;

// Draws count characters from U+4E00 on, at sizes cycling through sizes[].
double MasksPerSecond(vz::GdiFontProvider& provider, const float* sizes, int sizeCount, int count) {
  const Clock::time_point start = Clock::now();
  int made = 0;
  for (int i = 0; i < count; ++i) {
    vz::Matrix matrix;
    matrix.a = matrix.d = sizes[i % sizeCount];
    int32_t format = 0, left = 0, top = 0, width = 0, height = 0, pitch = 0;
    uint8_t* mask = nullptr;
    if (provider.RenderChar(134, 0x4E00 + (i % 2000), nullptr, 0, &matrix, &format, &left, &top, &width,
                            &height, &mask, &pitch))
      ++made;
    vz::MemFree(mask);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (made != count) std::printf("  (%d of %d masks made)\n", made, count);
  return count / seconds;
}

}  // namespace

int main() {
  vz::GdiFontProvider provider;
  const float one[] = {16};
  const float large[] = {48};
  const float alternating[] = {12, 16};
  struct Run {
    const char* name;
    const float* sizes;
    int sizeCount;
    int count;
  } runs[] = {
      {"16 px, one size", one, 1, 20000},
      {"48 px, one size", large, 1, 5000},
      {"12 and 16 px alternating", alternating, 2, 5000},
  };
  for (const Run& run : runs) {
    MasksPerSecond(provider, run.sizes, run.sizeCount, 200);  // the face's tables warm
    const double rate = MasksPerSecond(provider, run.sizes, run.sizeCount, run.count);
    std::printf("%-26s %9.0f masks/s %8.1f us/mask\n", run.name, rate, 1e6 / rate);
  }
  return 0;
}
