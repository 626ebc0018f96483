#ifndef VZ_ENGINE_CORE_GEOMETRY_RECT_H
#define VZ_ENGINE_CORE_GEOMETRY_RECT_H

#include <cstdint>

#include "engine/core/geometry/point.h"

namespace vz {

class Matrix;
struct IntRect;

// User-space rectangle, y up. Fields in storage order: left, right, bottom, top,
// so brace initialisation is FloatRect{left, right, bottom, top}. Normalised
// means left <= right and bottom <= top.
struct FloatRect {
  float left = 0;
  float right = 0;
  float bottom = 0;
  float top = 0;

  // left/right as they are; bottom = the IntRect's top, top = its bottom.
  static FloatRect FromIntRect(const IntRect& rect);

  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
  // No area; a rectangle that is not normalised counts as empty.
  bool IsEmpty() const { return !(left < right && bottom < top); }
  bool IsAllZero() const { return left == 0 && right == 0 && bottom == 0 && top == 0; }

  void Normalize();
  // Both normalised first; no overlap gives all zero, a shared edge a zero-width strip.
  void Intersect(const FloatRect& other);
  void Union(const FloatRect& other);
  // Replaced by the bounding box of the mapped corners.
  void Transform(const Matrix& matrix);
  // floor(left), floor(bottom), ceil(right), ceil(top) of the normalised rect,
  // saturated to int32.
  IntRect GetOuterRect() const;
  // Edges count as inside; both normalised first.
  bool Contains(const FloatRect& other) const;
  bool Contains(float x, float y) const;
  // Grows to hold the point; not normalised first.
  void IncludePoint(float x, float y);

  bool operator==(const FloatRect& other) const {
    return left == other.left && right == other.right && bottom == other.bottom &&
           top == other.top;
  }
  bool operator!=(const FloatRect& other) const { return !(*this == other); }
};

// Device rectangle, y down. Fields in storage order: left, top, right, bottom.
struct IntRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  // Width and height as 64-bit values so that extreme rectangles do not overflow.
  int64_t Width() const { return static_cast<int64_t>(right) - left; }
  int64_t Height() const { return static_cast<int64_t>(bottom) - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(int32_t x, int32_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  bool Equals(const IntRect& other) const { return *this == other; }

  void Normalize();
  // Both normalised first; no overlap gives all zero, a zero-width result remains.
  void Intersect(const IntRect& other);
  void Union(const IntRect& other);
  // Moves by (dx, dy), saturating at the int32 range.
  void Offset(int32_t dx, int32_t dy);

  bool operator==(const IntRect& other) const {
    return left == other.left && top == other.top && right == other.right &&
           bottom == other.bottom;
  }
  bool operator!=(const IntRect& other) const { return !(*this == other); }
};

// Smallest rectangle holding count (x, y) pairs; count <= 0 or no points gives all zero.
FloatRect GetPointsBBox(const float* xy, int32_t count);
FloatRect GetPointsBBox(const FloatPoint* points, int32_t count);

}  // namespace vz

#endif
