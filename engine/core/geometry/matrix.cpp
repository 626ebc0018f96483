/*
 * Composes, inverts and applies affine maps of points and boxes. Concat is the core of
 * composition, with ConcatValues and ConcatInverse building a matrix and passing it on; the box
 * functions all map corners through the scalar Transform. SetInverse reports singular input by its
 * return value and leaves an identity behind. Results are computed in locals before they are
 * stored, wherever an output may share storage with an input.
 */
#include "engine/core/geometry/matrix.h"

#include <cmath>

namespace vz {

void Matrix::Set(float a_, float b_, float c_, float d_, float e_, float f_) {
  a = a_;
  b = b_;
  c = c_;
  d = d_;
  e = e_;
  f = f_;
}

void Matrix::Concat(const Matrix* other) {
  if (!other) return;
  const Matrix& m = *other;
  // The product is collected in r because later terms still need the old a to f, and other may
  // point to this very matrix.
  Matrix r;
  r.a = a * m.a + b * m.c;
  r.b = a * m.b + b * m.d;
  r.c = c * m.a + d * m.c;
  r.d = c * m.b + d * m.d;
  r.e = e * m.a + f * m.c + m.e;
  r.f = e * m.b + f * m.d + m.f;
  *this = r;
}

void Matrix::ConcatValues(float a_, float b_, float c_, float d_, float e_, float f_) {
  Matrix m{a_, b_, c_, d_, e_, f_};
  Concat(&m);
}

bool Matrix::ConcatInverse(const Matrix& m) {
  Matrix inverse;
  // On failure the local holds the identity, and returning here keeps this matrix as it was.
  if (!inverse.SetInverse(m)) return false;
  Concat(&inverse);
  return true;
}

double Matrix::GetDeterminant() const {
  // Widening one factor before each multiplication keeps the products from being rounded to float.
  return static_cast<double>(a) * d - static_cast<double>(b) * c;
}

bool Matrix::SetInverse(const Matrix& m) {
  float det = m.a * m.d - m.b * m.c;
  if (det == 0 || !std::isfinite(det)) {
    SetIdentity();
    return false;
  }
  // The last two terms cancel the translation. For {2, 0, 0, 4, 6, 8} det is 8 and the inverse is
  // {0.5, 0, 0, 0.25, -3, -2}, which takes (6, 8) back to (0, 0).
  Matrix r{m.d / det,
           -m.b / det,
           -m.c / det,
           m.a / det,
           (m.c * m.f - m.d * m.e) / det,
           (m.b * m.e - m.a * m.f) / det};
  // A determinant so small that the inverse overflows is as singular as 0.
  if (!(std::isfinite(r.a) && std::isfinite(r.b) && std::isfinite(r.c) && std::isfinite(r.d) &&
        std::isfinite(r.e) && std::isfinite(r.f))) {
    SetIdentity();
    return false;
  }
  *this = r;
  return true;
}

// Drops the success flag, so a caller that must tell a singular matrix from a true identity needs
// SetInverse.
Matrix Matrix::GetInverse() const {
  Matrix inverse;
  inverse.SetInverse(*this);
  return inverse;
}

void Matrix::Scale(float sx, float sy) {
  a *= sx;
  c *= sx;
  e *= sx;
  b *= sy;
  d *= sy;
  f *= sy;
}

void Matrix::TranslateInt(int dx, int dy) {
  e += static_cast<float>(dx);
  f += static_cast<float>(dy);
}

void Matrix::Translate(float dx, float dy) {
  e += dx;
  f += dy;
}

void Matrix::Transform(float x, float y, float& outX, float& outY) const {
  // Both results are finished before either is stored, since TransformPoint passes the same
  // variables as input and output.
  float nx = a * x + c * y + e;
  float ny = b * x + d * y + f;
  outX = nx;
  outY = ny;
}

void Matrix::TransformPoint(float& x, float& y) const { Transform(x, y, x, y); }

FloatPoint Matrix::Transform(const FloatPoint& point) const {
  FloatPoint r;
  Transform(point.x, point.y, r.x, r.y);
  return r;
}

void Matrix::TransformBox(float& left, float& right, float& top, float& bottom) const {
  float xs[4];
  float ys[4];
  // All four corners are needed because rotation or skew can put an extreme at any of them. The
  // arguments are overwritten only after the last corner is mapped.
  Transform(left, top, xs[0], ys[0]);
  Transform(left, bottom, xs[1], ys[1]);
  Transform(right, top, xs[2], ys[2]);
  Transform(right, bottom, xs[3], ys[3]);
  float minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
  for (int i = 1; i < 4; ++i) {
    if (xs[i] < minX) minX = xs[i];
    if (xs[i] > maxX) maxX = xs[i];
    if (ys[i] < minY) minY = ys[i];
    if (ys[i] > maxY) maxY = ys[i];
  }
  left = minX;
  right = maxX;
  top = maxY;
  bottom = minY;
}

void Matrix::TransformRect(FloatRect& rect) const {
  TransformBox(rect.left, rect.right, rect.top, rect.bottom);
}

FloatRect Matrix::GetUnitRect() const {
  FloatRect rect{0, 1, 0, 1};
  TransformRect(rect);
  return rect;
}

void Matrix::MatchRect(const FloatRect& dest, const FloatRect& src) {
  // A source without width or height keeps scale 1 instead of dividing by zero. Mapping 0..10 onto
  // 20..40 gives sx = -20 / -10 = 2 and e = 20.
  float sx = src.left == src.right ? 1.0f : (dest.left - dest.right) / (src.left - src.right);
  float sy = src.bottom == src.top ? 1.0f : (dest.bottom - dest.top) / (src.bottom - src.top);
  a = sx;
  b = 0;
  c = 0;
  d = sy;
  e = dest.left - src.left * sx;
  f = dest.bottom - src.bottom * sy;
}

float Matrix::GetXUnit() const {
  // With one term zero the length is the other's magnitude, exact and without a square root.
  if (b == 0) return std::fabs(a);
  if (a == 0) return std::fabs(b);
  float sum = a * a + b * b;
  return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

float Matrix::GetYUnit() const {
  if (c == 0) return std::fabs(d);
  if (d == 0) return std::fabs(c);
  float sum = c * c + d * d;
  return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

bool Matrix::Is90Rotated() const {
  // The comparison is strict: with b = 1, a must be below 0.001 in magnitude, and an all-zero
  // matrix fails.
  float ka = 1000 * a;
  float kd = 1000 * d;
  return std::fabs(static_cast<double>(ka)) < std::fabs(static_cast<double>(b)) &&
         std::fabs(static_cast<double>(kd)) < std::fabs(static_cast<double>(c));
}

bool Matrix::IsScaled() const {
  float kb = 1000 * b;
  float kc = 1000 * c;
  return std::fabs(static_cast<double>(kb)) < std::fabs(static_cast<double>(a)) &&
         std::fabs(static_cast<double>(kc)) < std::fabs(static_cast<double>(d));
}

}  // namespace vz
