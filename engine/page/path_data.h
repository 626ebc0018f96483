#ifndef VZ_ENGINE_PAGE_PATH_DATA_H
#define VZ_ENGINE_PAGE_PATH_DATA_H

// The engine's one form of a path: a flat list of points, each with a type
// byte, kept in a single allocation (the type bytes padded to four, then the
// x and then the y coordinates). Paths are shared through PathRef handles and
// copied only when a shared one must change.

#include <cstdint>

#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"
#include "engine/page/shared_ref.h"

namespace vz {

// Point types: bits 1 and 2 give the kind, bit 0 closes the subpath after the
// point. A cubic curve is three consecutive Bezier points (two control points,
// then the end point).
enum PathPointType : uint8_t {
  kPathCloseFlag = 1,
  kPathLineTo = 2,
  kPathBezierTo = 4,
  kPathMoveTo = 6,
  kPathKindMask = 6,
};

class PathData : public SharedBlock {
 public:
  PathData() = default;
  // The same points in a block of its own; a copy whose block cannot be had
  // has no points.
  PathData(const PathData& other);
  PathData& operator=(const PathData&) = delete;
  ~PathData();

  int32_t GetPointCount() const { return count_; }
  float GetPointX(int32_t index) const { return xs_[index]; }
  float GetPointY(int32_t index) const { return ys_[index]; }
  uint8_t GetFlag(int32_t index) const { return types_[index]; }
  // The raw arrays (null for a path without points).
  const float* GetXs() const { return xs_; }
  const float* GetYs() const { return ys_; }
  const uint8_t* GetFlags() const { return types_; }
  void SetPoint(int32_t index, float x, float y, uint8_t type) {
    xs_[index] = x;
    ys_[index] = y;
    types_[index] = type;
  }

  // Drops the points and makes room for n new ones, undefined until written.
  // False (and no points) when n is negative or the block cannot be had.
  bool SetPointCount(int32_t n);
  // Keeps the first n points; n at or above the count changes nothing.
  void TrimPoints(int32_t n);
  // Grows by n undefined points after the current ones; false (unchanged)
  // when the block cannot be had.
  bool AddPointCapacity(int32_t n);
  // Appends the other path's points; with a matrix, only they are mapped.
  bool Append(const PathData& other, const Matrix* matrix);
  // Five points: (x0,y0) move, (x0,y1), (x1,y1), (x1,y0), (x0,y0) closing.
  bool AppendRect(float x0, float y0, float x1, float y1);
  // Maps every point; null does nothing.
  void Transform(const Matrix* matrix);

  // The box of all points, control points included; all zero without points.
  FloatRect GetBoundingBox() const;
  // The box of the path stroked with square caps and unlimited miter joins at
  // this line width (the miter limit is accepted and not used). Without points
  // it is the empty start box (left 100000, right -100000, ...).
  FloatRect GetStrokeBoundingBox(float lineWidth, float miterLimit) const;

  // An axis-aligned rectangle: 4 points, or 5 whose last equals the first,
  // made of line-tos whose edges alternate between vertical and horizontal
  // and each have some length. The rectangle is points 0 and 2 as stored.
  bool IsRect() const;
  bool IsRect(FloatRect* rect) const;
  // The same test on the points mapped by the matrix (or as they are without
  // one); the rectangle (when asked) is normalised.
  bool IsRectAfterTransform(const Matrix* matrix, FloatRect* rect) const;

 private:
  // The block for n points (it starts with the type bytes); false when it
  // cannot be had.
  bool Allocate(int32_t n, uint8_t*& types, float*& xs, float*& ys) const;
  // Frees the current block and takes the given one.
  void Adopt(int32_t n, uint8_t* types, float* xs, float* ys);

  int32_t count_ = 0;
  float* xs_ = nullptr;
  float* ys_ = nullptr;
  uint8_t* types_ = nullptr;  // also the start of the block
};

using PathRef = SharedRef<PathData>;

// The box of a path object in its holder's space: the stroke box when stroked
// with a non-zero width, else the points' box, mapped by the matrix (null: as
// it is). A stroked hairline (width 0) gets half a unit more on every side
// after the mapping.
FloatRect CalcPathObjectBox(const PathData& path, bool stroked, float lineWidth,
                            float miterLimit, const Matrix* matrix);

}  // namespace vz

#endif
