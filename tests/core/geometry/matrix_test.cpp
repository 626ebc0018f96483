/*
 * Checks affine matrices: composition, inversion, orientation tests, unit lengths and the mapping
 * of boxes and rectangles. The tests use small matrices whose results can be worked by hand, often
 * in tables, and compare exactly except where an inverse or a length may round. The inverse checks
 * multiply a matrix by its inverse through Concat, so they depend on the composition order that
 * the first test pins down. No state is shared between tests.
 */
#include "engine/core/geometry/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vz {
namespace {

void ExpectNear(const Matrix& m, const Matrix& want, float tolerance = 1e-5f) {
  EXPECT_NEAR(m.a, want.a, tolerance);
  EXPECT_NEAR(m.b, want.b, tolerance);
  EXPECT_NEAR(m.c, want.c, tolerance);
  EXPECT_NEAR(m.d, want.d, tolerance);
  EXPECT_NEAR(m.e, want.e, tolerance);
  EXPECT_NEAR(m.f, want.f, tolerance);
}

TEST(MatrixTest, ConcatAppliesThisFirst) {
  Matrix m{1, 0, 0, 1, 10, 20};
  Matrix scale{2, 0, 0, 2, 0, 0};
  m.Concat(scale);
  EXPECT_EQ(m, (Matrix{2, 0, 0, 2, 20, 40}));

  // A general product, checked by mapping a point through both in turn.
  Matrix p{1.5f, -0.5f, 0.25f, 2, 3, -4};
  Matrix q{0, 1, -1, 0, 7, 8};
  // Concat changes its own matrix, so the product is built in a copy and p stays usable for the
  // two-step path. The point (2, 5) goes through p to (7.25, 5) and through q to (2, 15.25); pq
  // must get there in one step.
  Matrix pq = p;
  pq.Concat(&q);
  float x1, y1, x2, y2;
  p.Transform(2, 5, x1, y1);
  q.TransformPoint(x1, y1);
  pq.Transform(2, 5, x2, y2);
  EXPECT_FLOAT_EQ(x1, x2);
  EXPECT_FLOAT_EQ(y1, y2);

  Matrix unchanged = p;
  // A null matrix leaves the target as it was, so the same object can then take q's six values and
  // must equal pq exactly.
  unchanged.Concat(nullptr);
  EXPECT_EQ(unchanged, p);
  unchanged.ConcatValues(0, 1, -1, 0, 7, 8);
  EXPECT_EQ(unchanged, pq);
}

TEST(MatrixTest, InverseOfRegularMatrices) {
  const Matrix cases[] = {
      {1, 0, 0, 1, 0, 0},      {2, 0, 0, 4, 10, -6},       {0, 1, -1, 0, 3, 5},
      {1.5f, 0.5f, -2, 3, 7, 9}, {0.001f, 0, 0, 0.001f, 1, 1}, {-1, 0, 0, -1, 100, 200},
  };
  for (const Matrix& m : cases) {
    Matrix inverse;
    ASSERT_TRUE(inverse.SetInverse(m));
    Matrix product = m;
    product.Concat(inverse);
    // The 0.001 scale inverts to 1000 with offsets of -1000, which magnifies rounding, so this
    // tolerance is looser than the default.
    ExpectNear(product, Matrix{}, 1e-4f);
    Matrix back = Matrix{3, 1, 2, 5, 8, 9};
    back.Concat(m);
    ASSERT_TRUE(back.ConcatInverse(m));
    ExpectNear(back, Matrix{3, 1, 2, 5, 8, 9}, 1e-3f);
  }
  // In place: the source may be this matrix.
  Matrix self{2, 0, 0, 4, 10, -6};
  // The new offsets, -10 / 2 = -5 and 6 / 4 = 1.5, need the old scales, so no source term may be
  // overwritten before its last use.
  self.SetInverse(self);
  ExpectNear(self, Matrix{0.5f, 0, 0, 0.25f, -5, 1.5f});
}

TEST(MatrixTest, SingularInverseGivesIdentityAndFalse) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Matrix cases[] = {
      {0, 0, 0, 0, 0, 0},         // zero
      {1, 2, 2, 4, 5, 6},         // rank one
      {nan, 0, 0, 1, 0, 0},       // NaN term
      {inf, 0, 0, 1, 0, 0},       // infinite term
      {1e-30f, 0, 0, 1e-30f, 1e30f, 0},  // the inverse would overflow
  };
  for (const Matrix& m : cases) {
    // Starting from fives shows that a failed SetInverse writes the identity, while a failed
    // ConcatInverse keeps its matrix.
    Matrix inverse{5, 5, 5, 5, 5, 5};
    EXPECT_FALSE(inverse.SetInverse(m));
    EXPECT_TRUE(inverse.IsIdentity());
    EXPECT_TRUE(m.GetInverse().IsIdentity());
    Matrix kept{2, 0, 0, 2, 1, 1};
    EXPECT_FALSE(kept.ConcatInverse(m));
    EXPECT_EQ(kept, (Matrix{2, 0, 0, 2, 1, 1}));
  }
}

TEST(MatrixTest, RotationAndScaleTests) {
  // A term is negligible when 1000 times its size is below the other: 0.0009 gives 0.9 against 1,
  // so that matrix still counts as rotated. The zero matrix is neither, as 0 is not below 0.
  struct Case {
    Matrix m;
    bool rotated90;
    bool scaled;
  } cases[] = {
      {{0, 1, -1, 0, 0, 0}, true, false},
      {{1, 0, 0, 1, 0, 0}, false, true},
      {{2, 0, 0, 3, 5, 5}, false, true},
      {{1, 0.01f, 0, 1, 0, 0}, false, false},  // 1000 x 0.01 is not below 1
      {{0.0009f, 1, -1, 0.0009f, 0, 0}, true, false},
      {{0.7071f, 0.7071f, -0.7071f, 0.7071f, 0, 0}, false, false},
      {{0, 0, 0, 0, 0, 0}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.m.Is90Rotated(), c.rotated90) << c.m.a << " " << c.m.b;
    EXPECT_EQ(c.m.IsScaled(), c.scaled) << c.m.a << " " << c.m.b;
  }
}

TEST(MatrixTest, UnitLengths) {
  struct Case {
    Matrix m;
    float xUnit, yUnit;
  } cases[] = {
      {{-3, 0, 0, -2, 0, 0}, 3, 2},
      {{0, -4, 5, 0, 0, 0}, 4, 5},
      {{3, 4, 6, 8, 0, 0}, 5, 10},
  };
  // Signs drop out because these are lengths: {3, 4, 6, 8} gives sqrt(9 + 16) = 5 and sqrt(36 +
  // 64) = 10.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(c.m.GetXUnit(), c.xUnit);
    EXPECT_FLOAT_EQ(c.m.GetYUnit(), c.yUnit);
  }
}

TEST(MatrixTest, BoxesAndRectangles) {
  Matrix rotate{0, 1, -1, 0, 0, 0};
  float left = 1, right = 3, top = 5, bottom = 2;
  // The edges are updated in place, top passed before bottom. The quarter turn sends (x, y) to
  // (-y, x), so negation swaps the ends of a range and they must be put back in order.
  rotate.TransformBox(left, right, top, bottom);
  EXPECT_LE(left, right);
  EXPECT_LE(bottom, top);
  EXPECT_EQ(left, -5);
  EXPECT_EQ(right, -2);
  EXPECT_EQ(bottom, 1);
  EXPECT_EQ(top, 3);

  FloatRect rect{1, 3, 2, 5};
  rect.Transform(rotate);
  EXPECT_EQ(rect, (FloatRect{-5, -2, 1, 3}));

  // The height of the unit square maps to -3, so y runs from 20 down to 17 and is reordered.
  EXPECT_EQ((Matrix{2, 0, 0, -3, 10, 20}).GetUnitRect(), (FloatRect{10, 12, 17, 20}));

  Matrix match;
  FloatRect src{0, 100, 0, 50};
  FloatRect dest{10, 210, 300, 400};
  // Each scale is destination size over source size: 200 / 100 and 100 / 50.
  match.MatchRect(dest, src);
  EXPECT_EQ(match, (Matrix{2, 0, 0, 2, 10, 300}));
  // A flat source keeps scale 1 on that axis.
  match.MatchRect(dest, FloatRect{5, 5, 0, 50});
  EXPECT_EQ(match.a, 1);
  // With scale 1, source x = 5 lands on the destination's left edge, 10, by an offset of 10 - 5 =
  // 5.
  EXPECT_EQ(match.e, 5);

  Matrix moved;
  moved.TranslateInt(3, -4);
  // Scaling after the move also scales the offset, (3, -4) to (6, -40).
  moved.Scale(2, 10);
  EXPECT_EQ(moved, (Matrix{2, 0, 0, 10, 6, -40}));
}

}  // namespace
}  // namespace vz
