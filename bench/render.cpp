// Path rendering throughput: 10,000 random paths (polygons and curves up to a
// few hundred pixels across, opaque and translucent colours) filled, then
// stroked (widths 0.5 to 8, every cap and join, a quarter of them dashed), into
// a 1000 x 1000 RGB bitmap. Prints paths per second for each.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/page/graph_state.h"
#include "engine/page/path_data.h"
#include "engine/render/bitmap_device.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPaths = 10000;
constexpr int kSize = 1000;

// A linear congruential generator with a fixed seed, so each run of the program draws the same
// paths. Next drops the low 8 bits, which repeat with short periods when the modulus is a power of
// two, and so returns 24-bit values.
struct Random {
  uint32_t seed = 12345;
  uint32_t Next() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  }
  float Uniform(float low, float high) { return low + (high - low) * (Next() % 65536) / 65536.0f; }
};

// Copying a Sample copies only the pointers; main frees each path and pen once, after both runs
// have used them.
struct Sample {
  vz::PathData* path;
  vz::GraphState* pen;
  uint32_t colour;
};

// A polygon needs one point per side; a curved path needs a start plus three Bézier points per
// side, so 3 sides give 3 or 10 points. The caller owns the result, which is null if the path
// could not be allocated.
vz::PathData* RandomPath(Random& random) {
  const float cx = random.Uniform(0, kSize), cy = random.Uniform(0, kSize);
  const float r = random.Uniform(5, 150);
  const int sides = 3 + random.Next() % 8;
  const bool curved = random.Next() % 2;
  vz::PathData* path = vz::New<vz::PathData>();
  const int count = curved ? 1 + sides * 3 : sides;
  if (!path || !path->SetPointCount(count)) return path;
  // Each call draws a new point whatever its argument, x before y because braces fix the order, so
  // the start is kept in a variable to be used again.
  auto corner = [&](int) {
    return std::pair<float, float>{cx + random.Uniform(-r, r), cy + random.Uniform(-r, r)};
  };
  auto start = corner(0);
  path->SetPoint(0, start.first, start.second, vz::kPathMoveTo);
  int i = 1;
  for (int side = curved ? 0 : 1; side < sides; ++side) {
    if (curved) {
      for (int k = 0; k < 3; ++k, ++i) {
        // The end point of the last curve is the start itself, so the outline meets exactly: with
        // 3 sides, that is point 9.
        const auto p = (side + 1 == sides && k == 2) ? start : corner(i);
        path->SetPoint(i, p.first, p.second, vz::kPathBezierTo);
      }
    } else {
      const auto p = corner(i);
      path->SetPoint(i++, p.first, p.second, vz::kPathLineTo);
    }
  }
  const int last = count - 1;
  // Sets the point again at its own coordinates, adding the close flag to its existing line or
  // curve type.
  path->SetPoint(last, path->GetPointX(last), path->GetPointY(last),
                 static_cast<uint8_t>(path->GetFlag(last) | vz::kPathCloseFlag));
  return path;
}

// Each run gets its own white bitmap, and creating and clearing it stay outside the timed part.
// Returns 0 if the bitmap cannot be created.
double Run(const std::vector<Sample>& samples, bool stroke) {
  vz::BitmapDevice device;
  if (!device.Create(kSize, kSize, vz::BitmapFormat::Rgb32)) return 0;
  device.GetBitmap()->Clear(0xFFFFFFFF);
  const Clock::time_point start = Clock::now();
  for (const Sample& s : samples) {
    if (stroke) {
      device.DrawPath(*s.path, nullptr, s.pen, 0, s.colour, vz::kFillNone);
    } else {
      device.DrawPath(*s.path, nullptr, nullptr, s.colour, 0, vz::kFillNonZero);
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return samples.size() / seconds;
}

}  // namespace

int main() {
  Random random;
  std::vector<Sample> samples;
  for (int i = 0; i < kPaths; ++i) {
    Sample s;
    s.path = RandomPath(random);
    s.pen = vz::New<vz::GraphState>();
    if (!s.path || !s.pen) {
      std::printf("allocation failed\n");
      return 1;
    }
    s.pen->lineWidth = random.Uniform(0.5f, 8);
    s.pen->lineCap = random.Next() % 3;
    s.pen->lineJoin = random.Next() % 3;
    // The dash entries are written only once SetDashCount has made room for two.
    if (random.Next() % 4 == 0 && s.pen->SetDashCount(2)) {
      s.pen->GetDashArray()[0] = random.Uniform(1, 20);
      s.pen->GetDashArray()[1] = random.Uniform(1, 20);
    }
    s.colour = (random.Next() % 2 ? 0xFF000000u : 0x80000000u) | (random.Next() & 0xFFFFFF);
    samples.push_back(s);
  }
  std::printf("%d random paths into %d x %d RGB:\n", kPaths, kSize, kSize);
  std::printf("  fill   %9.0f paths/s\n", Run(samples, false));
  std::printf("  stroke %9.0f paths/s\n", Run(samples, true));
  for (Sample& s : samples) {
    vz::Delete(s.path);
    vz::Delete(s.pen);
  }
  return 0;
}
