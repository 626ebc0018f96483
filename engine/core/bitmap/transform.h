#ifndef VZ_ENGINE_CORE_BITMAP_TRANSFORM_H
#define VZ_ENGINE_CORE_BITMAP_TRANSFORM_H

// Mapping of bitmaps through matrices onto device pixels.

#include <cstdint>

#include "engine/core/geometry/matrix.h"

namespace vz {

// A matrix in 24.8 fixed point (values times 256, rounded half away from zero).
// Mapping truncates toward zero: x' = (a*x + c*y + 128 + e) / 256.
struct FixedMatrix {
  int64_t a = 256;
  int64_t b = 0;
  int64_t c = 0;
  int64_t d = 256;
  int64_t e = 0;
  int64_t f = 0;
  int32_t base = 256;

  // False when a value is not finite or too large for the mapping to stay
  // exact in 64 bits.
  bool Set(double a, double b, double c, double d, double e, double f);
  bool Set(const Matrix& m) { return Set(m.a, m.b, m.c, m.d, m.e, m.f); }
  void Transform(int64_t x, int64_t y, int64_t& outX, int64_t& outY) const {
    outX = (a * x + c * y + 128 + e) / 256;
    outY = (b * x + d * y + 128 + f) / 256;
  }
};

}  // namespace vz

#endif
