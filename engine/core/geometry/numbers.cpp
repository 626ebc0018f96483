/*
 * Turns floating values into integers by handling NaN and the range ends before any cast; the
 * floor, ceil and rounding variants adjust the value first, then pass it through the 32-bit
 * saturation.
 */
#include "engine/core/geometry/numbers.h"

#include <climits>
#include <cmath>

namespace vz {

int32_t SaturateToInt32(double value) {
  // NaN fails both range comparisons below, so without this test it would reach the cast.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int64_t SaturateToInt64(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exactly representable; anything at or above it is out of range.
  if (value >= 9223372036854775808.0) return INT64_MAX;
  if (value <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(value);
}

int32_t FloorToInt32(double value) { return SaturateToInt32(std::floor(value)); }

int32_t CeilToInt32(double value) { return SaturateToInt32(std::ceil(value)); }

int32_t RoundNearest(float value) {
  // In float, 0.49999997f + 0.5f would round up to 1; the double sum stays below 1 and truncates
  // to 0.
  double x = value;
  return SaturateToInt32(x >= 0 ? x + 0.5 : x - 0.5);
}

}  // namespace vz
