/*
 * Stores, edits and measures paths. Operations that change the number of points get a fresh block
 * from Allocate, copy what must survive, and then let Adopt free the old block and switch the
 * pointers, so the old arrays stay readable until the copy is done. The box functions only read
 * the points: the stroke box walks them and leaves the cap and join geometry to a helper that
 * gathers the outer corners. CalcPathObjectBox picks one of the two boxes and maps it.
 */
#include "engine/page/path_data.h"

#include <cmath>
#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {

namespace {

// Bytes of the type bytes in front of the coordinates, kept a multiple of four
// so that the floats are aligned.
size_t TypeBytes(int32_t n) { return (static_cast<size_t>(n) + 3) / 4 * 4; }

// The mask drops the close flag, so a closing line-to (3 & 6 = 2) still counts as a line.
bool IsLineTo(uint8_t type) { return (type & kPathKindMask) == kPathLineTo; }

}  // namespace

PathData::PathData(const PathData& other) : SharedBlock(other) {
  uint8_t* types;
  float* xs;
  float* ys;
  if (other.count_ <= 0 || !Allocate(other.count_, types, xs, ys)) return;
  memcpy(types, other.types_, static_cast<size_t>(other.count_));
  memcpy(xs, other.xs_, sizeof(float) * static_cast<size_t>(other.count_));
  memcpy(ys, other.ys_, sizeof(float) * static_cast<size_t>(other.count_));
  Adopt(other.count_, types, xs, ys);
}

PathData::~PathData() { MemFree(types_); }

bool PathData::Allocate(int32_t n, uint8_t*& types, float*& xs, float*& ys) const {
  types = nullptr;
  xs = ys = nullptr;
  // Zero points succeed with null arrays, which Adopt takes as an empty path; a negative count
  // fails.
  if (n <= 0) return n == 0;
  size_t head = TypeBytes(n);
  // Two float arrays after the type bytes, with an overflow check.
  if (static_cast<size_t>(n) > (SIZE_MAX - head) / (2 * sizeof(float))) return false;
  // For n = 5 the type bytes take 8, so xs starts at byte 8, ys at byte 28, and the block is 48
  // bytes long.
  types = static_cast<uint8_t*>(MemAlloc(head + 2 * sizeof(float) * static_cast<size_t>(n)));
  if (!types) return false;
  xs = reinterpret_cast<float*>(types + head);
  ys = xs + n;
  return true;
}

void PathData::Adopt(int32_t n, uint8_t* types, float* xs, float* ys) {
  // types_ is the start of the block, so this frees the coordinates too; callers must have copied
  // them by now.
  MemFree(types_);
  count_ = n;
  types_ = types;
  xs_ = xs;
  ys_ = ys;
}

bool PathData::SetPointCount(int32_t n) {
  uint8_t* types;
  float* xs;
  float* ys;
  bool ok = Allocate(n, types, xs, ys);
  if (!ok) {
    Adopt(0, nullptr, nullptr, nullptr);
    return false;
  }
  Adopt(n, types, xs, ys);
  return true;
}

void PathData::TrimPoints(int32_t n) {
  if (n < 0) n = 0;
  if (n >= count_) return;
  uint8_t* types;
  float* xs;
  float* ys;
  // Without memory for a smaller block the path stays as it is.
  if (!Allocate(n, types, xs, ys)) return;
  if (n > 0) {
    memcpy(types, types_, static_cast<size_t>(n));
    memcpy(xs, xs_, sizeof(float) * static_cast<size_t>(n));
    memcpy(ys, ys_, sizeof(float) * static_cast<size_t>(n));
  }
  Adopt(n, types, xs, ys);
}

bool PathData::AddPointCapacity(int32_t n) {
  if (n <= 0) return n == 0;
  // Checked by subtraction, because count_ + n itself could overflow.
  if (count_ > INT32_MAX - n) return false;
  int32_t total = count_ + n;
  uint8_t* types;
  float* xs;
  float* ys;
  if (!Allocate(total, types, xs, ys)) return false;
  if (count_ > 0) {
    memcpy(types, types_, static_cast<size_t>(count_));
    memcpy(xs, xs_, sizeof(float) * static_cast<size_t>(count_));
    memcpy(ys, ys_, sizeof(float) * static_cast<size_t>(count_));
  }
  Adopt(total, types, xs, ys);
  return true;
}

bool PathData::Append(const PathData& other, const Matrix* matrix) {
  int32_t start = count_;
  int32_t added = other.count_;
  if (added == 0) return true;
  // The other path may be this one: its arrays are read only after growing.
  if (!AddPointCapacity(added)) return false;
  // When other is this path, source now sees the grown block. With 3 points it reads 0 to 2 and
  // writes 3 to 5, so no point is read after being overwritten.
  const PathData& source = other;
  for (int32_t i = 0; i < added; ++i) {
    float x = source.xs_[i];
    float y = source.ys_[i];
    if (matrix) matrix->TransformPoint(x, y);
    SetPoint(start + i, x, y, source.types_[i]);
  }
  return true;
}

bool PathData::AppendRect(float x0, float y0, float x1, float y1) {
  int32_t start = count_;
  if (!AddPointCapacity(5)) return false;
  SetPoint(start, x0, y0, kPathMoveTo);
  SetPoint(start + 1, x0, y1, kPathLineTo);
  SetPoint(start + 2, x1, y1, kPathLineTo);
  SetPoint(start + 3, x1, y0, kPathLineTo);
  SetPoint(start + 4, x0, y0, kPathLineTo | kPathCloseFlag);
  return true;
}

void PathData::Transform(const Matrix* matrix) {
  if (!matrix) return;
  for (int32_t i = 0; i < count_; ++i) matrix->TransformPoint(xs_[i], ys_[i]);
}

FloatRect PathData::GetBoundingBox() const {
  if (count_ <= 0) return FloatRect{};
  FloatRect box{xs_[0], xs_[0], ys_[0], ys_[0]};
  for (int32_t i = 1; i < count_; ++i) box.IncludePoint(xs_[i], ys_[i]);
  return box;
}

namespace {

// The stroke box walk: square caps at the ends of open subpaths and the outer
// corner of an unlimited miter at every join.
class StrokeBoxWalk {
 public:
  explicit StrokeBoxWalk(float halfWidth) : h_(halfWidth) {}

  // Starts inside out, left above right and bottom above top, so that included points can pull the
  // sides into place.
  FloatRect box{100000.0f, -100000.0f, 100000.0f, -100000.0f};

  void Include(float x, float y) { box.IncludePoint(x, y); }

  // A square cap at (x1, y1) for a segment coming from (x0, y0).
  void Cap(float x0, float y0, float x1, float y1) {
    // A segment without length has no direction, and dividing by its length below would fail; two
    // opposite corners of a square around the point do instead.
    if (x0 == x1 && y0 == y1) {
      Include(x1 + h_, y1 + h_);
      Include(x1 - h_, y1 - h_);
    } else if (x0 == x1) {
      float y = y1 < y0 ? y1 - h_ : y1 + h_;
      Include(x1 + h_, y);
      Include(x1 - h_, y);
    } else if (y0 == y1) {
      float x = x1 < x0 ? x1 - h_ : x1 + h_;
      Include(x, y1 + h_);
      Include(x, y1 - h_);
    } else {
      float dx = x1 - x0;
      float dy = y1 - y0;
      float length = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx +
                                                  static_cast<double>(dy) * dy));
      // (u, v) is the segment's direction scaled to the half width. It pushes the end outwards,
      // and its perpendicular (-v, u) gives the two corners. From (0,0) to (3,4) with h_ = 5: the
      // end moves to (6,8), the corners are (2,11) and (10,5).
      float u = h_ * dx / length;
      float v = h_ * dy / length;
      float mx = x1 + u;
      float my = y1 + v;
      Include(mx - v, my + u);
      Include(mx + v, my - u);
    }
  }

  // The outer corner of the join at (x1, y1) between the segments from
  // (x0, y0) and to (x2, y2).
  void Join(float x0, float y0, float x1, float y1, float x2, float y2) {
    const float kNearlyVertical = 0.05f;
    float dx1 = x1 - x0;
    float dx2 = x2 - x1;
    bool vertical1 = std::fabs(dx1) < kNearlyVertical;
    bool vertical2 = std::fabs(dx2) < kNearlyVertical;
    if (vertical1 && vertical2) {
      // Going straight on adds no corner; turning back gives a square end beyond the turning
      // point.
      if ((y1 > y0) == (y2 > y1)) return;
      float y = y1 > y0 ? y1 + h_ : y1 - h_;
      Include(x1 + h_, y);
      Include(x1 - h_, y);
      return;
    }
    float k1 = 0, b1 = 0, o1 = 0, k2 = 0, b2 = 0, o2 = 0;
    if (!vertical1) Line(x0, y0, x1, y1, k1, b1, o1);
    if (!vertical2) Line(x1, y1, x2, y2, k2, b2, o2);
    if (vertical1) {
      // The corner lies on the side of the vertical segment away from the next one, and on the
      // edge of the next one away from (x0, y0). For (0,0), (0,10), (10,10) with h_ = 1: x = -1
      // and y = 10 + 1 = 11.
      float x = x2 < x0 ? x0 + h_ : x0 - h_;
      float y = y0 < k2 * x0 + b2 ? k2 * x + b2 + o2 : k2 * x + b2 - o2;
      Include(x, y);
      return;
    }
    if (vertical2) {
      // The mirror case: the second segment is vertical, so the first one's edge is followed to x.
      float x = x0 < x2 ? x2 + h_ : x2 - h_;
      float y = y2 < k1 * x2 + b1 ? k1 * x + b1 + o1 : k1 * x + b1 - o1;
      Include(x, y);
      return;
    }
    // Nearly equal slopes would make the divisor below close to zero, so a cap stands in: at the
    // corner when the path turns back, at the next segment's far end when it goes on.
    if (std::fabs(k1 - k2) < kNearlyVertical) {
      if ((x1 > x0) != (x2 > x1)) {
        Cap(x0, y0, x1, y1);
      } else {
        Cap(x1, y1, x2, y2);
      }
      return;
    }
    // c1 and c2 are the intercepts of the two outer edges, each on the side away from the other
    // segment's far end; the corner is where they cross. For (0,0), (10,10), (20,0) with h_ = 1:
    // c1 = 1.41, c2 = 21.41, so x = 10 and y = 11.41.
    float c1 = y2 < k1 * x2 + b1 ? b1 + o1 : b1 - o1;
    float c2 = y0 < k2 * x0 + b2 ? b2 + o2 : b2 - o2;
    float x = (c2 - c1) / (k1 - k2);
    Include(x, k1 * x + c1);
  }

 private:
  // Slope, intercept through the end point, and the vertical distance from
  // the centre line to the stroke's edge.
  void Line(float x0, float y0, float x1, float y1, float& k, float& b, float& o) const {
    float dx = x1 - x0;
    float dy = y1 - y0;
    k = dy / dx;
    b = y1 - k * x1;
    float length = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx +
                                                static_cast<double>(dy) * dy));
    // Join keeps nearly vertical segments away from here, so dx is not zero. With dx = 4, dy = 3
    // and h_ = 2 the distance is 5 * 2 / 4 = 2.5.
    o = std::fabs(length * h_ / dx);
  }

  // Half the line width.
  float h_;
};

}  // namespace

FloatRect PathData::GetStrokeBoundingBox(float lineWidth, float /*miterLimit*/) const {
  StrokeBoxWalk walk(lineWidth * 0.5f);
  int32_t last = count_ - 1;
  for (int32_t i = 0; i < count_; ++i) {
    uint8_t kind = types_[i] & kPathKindMask;
    if (i == 0 || kind == kPathMoveTo) {
      if (i < last) {
        // The next point is passed as the origin, so the cap extends backwards from the subpath's
        // start.
        walk.Cap(xs_[i + 1], ys_[i + 1], xs_[i], ys_[i]);
      } else {
        walk.Cap(xs_[i], ys_[i], xs_[i], ys_[i]);  // a lone point: a square
      }
      continue;
    }
    if (kind == kPathBezierTo) {
      // Control points as they are; then the curve's end like a line end.
      walk.Include(xs_[i], ys_[i]);
      if (i + 1 <= last) walk.Include(xs_[i + 1], ys_[i + 1]);
      // Moves to the curve's end point: a curve at points 1 to 3 goes on with i = 3. Point i - 1
      // is then the second control point, which gives the end its direction.
      i += 2;
      if (i > last) break;  // a curve cut short
    }
    // The test for the last point must come first, since it keeps i + 1 inside the arrays.
    if (i == last || (types_[i + 1] & kPathKindMask) == kPathMoveTo) {
      walk.Cap(xs_[i - 1], ys_[i - 1], xs_[i], ys_[i]);
    } else {
      walk.Join(xs_[i - 1], ys_[i - 1], xs_[i], ys_[i], xs_[i + 1], ys_[i + 1]);
    }
  }
  return walk.box;
}

namespace {

// Four corners joined by axis-aligned edges that alternate between vertical
// and horizontal, the shape closing back to the first corner.
bool IsAxisAlignedQuad(const float* x, const float* y) {
  // Coordinates are compared exactly. (0,0), (0,5), (8,5), (8,0) passes as vertical first; a
  // slanted edge fails both forms.
  bool verticalFirst = x[1] == x[0] && y[2] == y[1] && x[3] == x[2] && y[0] == y[3];
  bool horizontalFirst = y[1] == y[0] && x[2] == x[1] && y[3] == y[2] && x[0] == x[3];
  return verticalFirst || horizontalFirst;
}

}  // namespace

bool PathData::IsRect() const { return IsRect(nullptr); }

bool PathData::IsRect(FloatRect* rect) const {
  if (count_ != 4 && count_ != 5) return false;
  if (count_ == 5 && (xs_[4] != xs_[0] || ys_[4] != ys_[0])) return false;
  for (int32_t i = 1; i < 4; ++i) {
    if (!IsLineTo(types_[i])) return false;
  }
  if (!IsAxisAlignedQuad(xs_, ys_)) return false;
  // Points 0 and 2 are opposite corners in drawing order, so left may exceed right: starting at
  // (8,5) with (0,0) opposite gives left 8 and right 0.
  if (rect) *rect = FloatRect{xs_[0], xs_[2], ys_[0], ys_[2]};
  return true;
}

bool PathData::IsRectAfterTransform(const Matrix* matrix, FloatRect* rect) const {
  if (!matrix) {
    FloatRect found;
    if (!IsRect(&found)) return false;
    if (rect) {
      found.Normalize();
      *rect = found;
    }
    return true;
  }
  if (count_ != 4 && count_ != 5) return false;
  // Testing the stored points is enough, as equal points map to equal points.
  if (count_ == 5 && (xs_[4] != xs_[0] || ys_[4] != ys_[0])) return false;
  float x[4];
  float y[4];
  for (int32_t i = 0; i < 4; ++i) {
    if (i > 0 && !IsLineTo(types_[i])) return false;
    matrix->Transform(xs_[i], ys_[i], x[i], y[i]);
  }
  // Tested after mapping: a quarter turn only swaps vertical and horizontal edges and still
  // passes, while a 45 degree turn of a real rectangle fails.
  if (!IsAxisAlignedQuad(x, y)) return false;
  if (rect) {
    *rect = FloatRect{x[0], x[2], y[0], y[2]};
    rect->Normalize();
  }
  return true;
}

FloatRect CalcPathObjectBox(const PathData& path, bool stroked, float lineWidth,
                            float miterLimit, const Matrix* matrix) {
  // The line width is in the path's space, so the stroke is added before mapping and scales with
  // it.
  FloatRect box = stroked && lineWidth != 0 ? path.GetStrokeBoundingBox(lineWidth, miterLimit)
                                            : path.GetBoundingBox();
  if (matrix) box.Transform(*matrix);
  // Added after mapping so that the matrix cannot scale it: a side from 0 to 1 under a scale of 10
  // becomes -0.5 to 10.5.
  if (stroked && lineWidth == 0) {
    box.left -= 0.5f;
    box.right += 0.5f;
    box.bottom -= 0.5f;
    box.top += 0.5f;
  }
  return box;
}

}  // namespace vz
