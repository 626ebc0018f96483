/*
 * Rectangle arithmetic for float rectangles (y up) and integer rectangles (y down). Intersect and
 * Union put the edges of the object itself in order, while the const float queries work on
 * normalised copies and leave it unchanged. Integer results beyond the int32 range are clamped
 * instead of wrapping.
 */
#include "engine/core/geometry/rect.h"

#include <climits>

#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/numbers.h"

namespace vz {
namespace {

template <class T>
void SortPair(T& low, T& high) {
  if (low > high) {
    T t = low;
    low = high;
    high = t;
  }
}

// A NaN operand makes the comparison false, so x is returned; Max behaves the same, which makes
// argument order matter.
template <class T>
T Min(T x, T y) { return y < x ? y : x; }
template <class T>
T Max(T x, T y) { return x < y ? y : x; }

// The 64-bit sum cannot overflow, so the range tests see the true value: INT32_MAX + 1 gives
// INT32_MAX.
int32_t SaturatingAdd(int32_t x, int32_t y) {
  int64_t sum = static_cast<int64_t>(x) + y;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

}  // namespace

FloatRect FloatRect::FromIntRect(const IntRect& rect) {
  return FloatRect{static_cast<float>(rect.left), static_cast<float>(rect.right),
                   static_cast<float>(rect.top), static_cast<float>(rect.bottom)};
}

void FloatRect::Normalize() {
  SortPair(left, right);
  SortPair(bottom, top);
}

void FloatRect::Intersect(const FloatRect& other) {
  FloatRect o = other;
  Normalize();
  o.Normalize();
  // Spans 0..10 and 5..20 give 5..10; spans 0..10 and 20..30 give left 20 and right 10, which the
  // check below resets.
  left = Max(left, o.left);
  right = Min(right, o.right);
  bottom = Max(bottom, o.bottom);
  top = Min(top, o.top);
  // The negated form also catches NaN edges.
  if (!(left <= right && bottom <= top)) *this = FloatRect{};
}

void FloatRect::Union(const FloatRect& other) {
  FloatRect o = other;
  Normalize();
  o.Normalize();
  left = Min(left, o.left);
  right = Max(right, o.right);
  bottom = Min(bottom, o.bottom);
  top = Max(top, o.top);
}

void FloatRect::Transform(const Matrix& matrix) { matrix.TransformRect(*this); }

IntRect FloatRect::GetOuterRect() const {
  FloatRect n = *this;
  n.Normalize();
  // IntRect's second field is top, the smaller y, so bottom goes there. Left 1.2 and right 3.5
  // become 1 and 4.
  return IntRect{FloorToInt32(n.left), FloorToInt32(n.bottom), CeilToInt32(n.right),
                 CeilToInt32(n.top)};
}

bool FloatRect::Contains(const FloatRect& other) const {
  FloatRect n = *this;
  FloatRect o = other;
  n.Normalize();
  o.Normalize();
  return o.left >= n.left && o.right <= n.right && o.bottom >= n.bottom && o.top <= n.top;
}

bool FloatRect::Contains(float x, float y) const {
  FloatRect n = *this;
  n.Normalize();
  return x >= n.left && x <= n.right && y >= n.bottom && y <= n.top;
}

void FloatRect::IncludePoint(float x, float y) {
  // The current edge comes first, so a NaN coordinate leaves it as it is.
  left = Min(left, x);
  right = Max(right, x);
  bottom = Min(bottom, y);
  top = Max(top, y);
}

void IntRect::Normalize() {
  SortPair(left, right);
  SortPair(top, bottom);
}

void IntRect::Intersect(const IntRect& other) {
  IntRect o = other;
  Normalize();
  o.Normalize();
  left = Max(left, o.left);
  top = Max(top, o.top);
  right = Min(right, o.right);
  bottom = Min(bottom, o.bottom);
  if (right < left || bottom < top) *this = IntRect{};
}

void IntRect::Union(const IntRect& other) {
  IntRect o = other;
  Normalize();
  o.Normalize();
  // An all-zero rectangle is not skipped: joined with 5..10 it gives 0..10.
  left = Min(left, o.left);
  top = Min(top, o.top);
  right = Max(right, o.right);
  bottom = Max(bottom, o.bottom);
}

void IntRect::Offset(int32_t dx, int32_t dy) {
  // Each edge saturates on its own, so a rectangle pushed against the limit shrinks: 0..INT32_MAX
  // moved by 10 becomes 10..INT32_MAX.
  left = SaturatingAdd(left, dx);
  right = SaturatingAdd(right, dx);
  top = SaturatingAdd(top, dy);
  bottom = SaturatingAdd(bottom, dy);
}

FloatRect GetPointsBBox(const float* xy, int32_t count) {
  if (!xy || count <= 0) return FloatRect{};
  // Starts from the first point, since a zero rectangle would draw the origin in: x values 5 and 7
  // give 5..7, not 0..7.
  FloatRect box{xy[0], xy[0], xy[1], xy[1]};
  for (int32_t i = 1; i < count; ++i) box.IncludePoint(xy[2 * i], xy[2 * i + 1]);
  return box;
}

FloatRect GetPointsBBox(const FloatPoint* points, int32_t count) {
  if (!points || count <= 0) return FloatRect{};
  FloatRect box{points[0].x, points[0].x, points[0].y, points[0].y};
  for (int32_t i = 1; i < count; ++i) box.IncludePoint(points[i].x, points[i].y);
  return box;
}

}  // namespace vz
