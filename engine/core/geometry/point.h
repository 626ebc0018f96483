/*
 * Plain coordinate pairs that start at the origin and compare field by field without tolerance, so
 * a FloatPoint holding a NaN is unequal even to itself.
 */
#ifndef VZ_ENGINE_CORE_GEOMETRY_POINT_H
#define VZ_ENGINE_CORE_GEOMETRY_POINT_H

#include <cstdint>

namespace vz {

struct FloatPoint {
  float x = 0;
  float y = 0;

  bool operator==(const FloatPoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const FloatPoint& other) const { return !(*this == other); }
};

struct IntPoint {
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const IntPoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const IntPoint& other) const { return !(*this == other); }
};

}  // namespace vz

#endif
