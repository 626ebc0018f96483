#ifndef VZ_ENGINE_CORE_GEOMETRY_MATRIX_H
#define VZ_ENGINE_CORE_GEOMETRY_MATRIX_H

#include "engine/core/geometry/point.h"
#include "engine/core/geometry/rect.h"

namespace vz {

// Affine map of a row vector: x' = a*x + c*y + e, y' = b*x + d*y + f.
// Brace initialisation is Matrix{a, b, c, d, e, f}; the default is the identity.
class Matrix {
 public:
  float a = 1;
  float b = 0;
  float c = 0;
  float d = 1;
  float e = 0;
  float f = 0;

  void Set(float a, float b, float c, float d, float e, float f);
  void Copy(const Matrix& other) { *this = other; }
  void SetIdentity() { Set(1, 0, 0, 1, 0, 0); }
  bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }

  // this = this x other: the result applies this first, then other. A null
  // other leaves this unchanged.
  void Concat(const Matrix* other);
  void Concat(const Matrix& other) { Concat(&other); }
  void ConcatValues(float a, float b, float c, float d, float e, float f);
  // this = this x inverse(m); a singular m leaves this unchanged (returns false).
  bool ConcatInverse(const Matrix& m);

  // this = inverse of m. A singular m (determinant 0, or any result not finite)
  // gives the identity and returns false, so no infinities leak into callers.
  bool SetInverse(const Matrix& m);
  // The inverse as a value (identity when singular).
  Matrix GetInverse() const;
  // a*d - b*c in double precision.
  double GetDeterminant() const;

  // a, c, e times sx and b, d, f times sy: the scaling applied after this.
  void Scale(float sx, float sy);
  void TranslateInt(int dx, int dy);
  // e += dx, f += dy: the translation applied after this.
  void Translate(float dx, float dy);

  void Transform(float x, float y, float& outX, float& outY) const;
  void TransformPoint(float& x, float& y) const;
  FloatPoint Transform(const FloatPoint& point) const;
  // Bounding box of the four mapped corners: left = smallest x, right = largest
  // x, top = largest y, bottom = smallest y.
  void TransformBox(float& left, float& right, float& top, float& bottom) const;
  void TransformRect(FloatRect& rect) const;
  // Bounding box of the mapped unit square.
  FloatRect GetUnitRect() const;
  // The axis-aligned matrix that maps src onto dest.
  void MatchRect(const FloatRect& dest, const FloatRect& src);

  // Lengths of the images of the unit x and y vectors.
  float GetXUnit() const;
  float GetYUnit() const;

  // A quarter turn whose diagonal terms are negligible.
  bool Is90Rotated() const;
  // Axis-aligned.
  bool IsScaled() const;

  bool operator==(const Matrix& other) const {
    return a == other.a && b == other.b && c == other.c && d == other.d && e == other.e &&
           f == other.f;
  }
  bool operator!=(const Matrix& other) const { return !(*this == other); }
};

}  // namespace vz

#endif
