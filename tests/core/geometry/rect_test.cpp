/*
 * Checks float and integer rectangles and the saturating number conversions beneath them.
 * Rectangles may arrive with their edges reversed, and the set operations put them in order before
 * comparing. Touching rectangles still intersect, in a strip of zero width or height, while
 * disjoint ones give all zeros. Values out of range stop at the integer limits instead of
 * wrapping. Initialisers run left, right, bottom, top for FloatRect, but IntRect groups the two
 * lower edges before the two upper ones.
 */
#include "engine/core/geometry/rect.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "engine/core/geometry/numbers.h"

namespace vz {
namespace {

TEST(FloatRectTest, Intersect) {
  struct Case {
    FloatRect a, b, want;
  } cases[] = {
      {{0, 10, 0, 10}, {5, 15, -5, 5}, {5, 10, 0, 5}},
      {{0, 10, 0, 10}, {10, 20, 0, 10}, {10, 10, 0, 10}},  // shared edge: zero-width strip
      {{0, 10, 0, 10}, {11, 20, 0, 10}, {0, 0, 0, 0}},     // disjoint
      {{10, 0, 10, 0}, {5, 15, 5, 15}, {5, 10, 5, 10}},    // inputs normalised first
      {{0, 10, 0, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    FloatRect r = c.a;
    r.Intersect(c.b);
    EXPECT_EQ(r, c.want) << r.left << " " << r.right << " " << r.bottom << " " << r.top;
  }
  // NaN cannot be ordered against another edge, so the result must be the empty rectangle rather
  // than one with a NaN edge.
  FloatRect withNan{0, std::numeric_limits<float>::quiet_NaN(), 0, 10};
  withNan.Intersect(FloatRect{0, 10, 0, 10});
  EXPECT_TRUE(withNan.IsAllZero());
}

TEST(FloatRectTest, UnionContainsIncludePoint) {
  FloatRect r{0, 10, 0, 10};
  // The reversed edges 20 and 15 are sorted to 15..20 first, so the right edge of the union is 20.
  r.Union(FloatRect{20, 15, -5, 5});
  EXPECT_EQ(r, (FloatRect{0, 20, -5, 10}));

  FloatRect outer{0, 10, 0, 10};
  EXPECT_TRUE(outer.Contains(FloatRect{0, 10, 0, 10}));  // edges count as inside
  EXPECT_TRUE(outer.Contains(FloatRect{8, 2, 9, 1}));    // normalised first
  EXPECT_FALSE(outer.Contains(FloatRect{-1, 5, 0, 5}));
  EXPECT_TRUE(outer.Contains(10, 0));
  EXPECT_FALSE(outer.Contains(10.5f, 0));

  // The starting rectangle is itself the point (1, 1), which stays covered; a default of zeros
  // would pull the origin into the box.
  FloatRect grow{1, 1, 1, 1};
  grow.IncludePoint(-2, 5);
  grow.IncludePoint(3, -1);
  EXPECT_EQ(grow, (FloatRect{-2, 3, -1, 5}));
}

TEST(FloatRectTest, OuterRectAndConversions) {
  // Lower edges round down and upper edges round up, so the result covers the source: -1.5 goes to
  // -2 and 3.7 to 4. Sorting has to come before rounding, or the reversed input would be rounded
  // inwards.
  EXPECT_EQ((FloatRect{0.2f, 3.7f, -1.5f, 2.0f}).GetOuterRect(), (IntRect{0, -2, 4, 2}));
  EXPECT_EQ((FloatRect{3.7f, 0.2f, 2.0f, -1.5f}).GetOuterRect(), (IntRect{0, -2, 4, 2}));
  // Values beyond int32 saturate instead of overflowing the conversion.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ((FloatRect{-1e20f, 1e20f, -3e9f, 3e9f}).GetOuterRect(),
            (IntRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));
  IntRect withNan = FloatRect{nan, 1, 0, 1}.GetOuterRect();
  // Just the right edge is checked: a NaN on the left must not disturb the valid edge beside it.
  EXPECT_EQ(withNan.right, 1);

  EXPECT_EQ(FloatRect::FromIntRect(IntRect{1, 2, 3, 4}), (FloatRect{1, 3, 2, 4}));

  const float xy[] = {1, 5, -2, 3, 4, -1};
  // The count is in points, not floats: 3 reads all six values as x, y pairs. A count of 0 gives
  // zeros without reading a point.
  EXPECT_EQ(GetPointsBBox(xy, 3), (FloatRect{-2, 4, -1, 5}));
  EXPECT_TRUE(GetPointsBBox(xy, 0).IsAllZero());
  const FloatPoint points[] = {{2, 2}, {-1, 7}};
  EXPECT_EQ(GetPointsBBox(points, 2), (FloatRect{-1, 2, 2, 7}));
}

TEST(IntRectTest, IntersectUnionOffset) {
  struct Case {
    IntRect a, b, intersection, join;
  } cases[] = {
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}, {0, 0, 20, 10}},
      {{0, 0, 10, 10}, {11, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 20, 10}},
      {{10, 10, 0, 0}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 10, 10, 10}, {0, 0, 10, 20}},
  };
  for (const Case& c : cases) {
    IntRect r = c.a;
    r.Intersect(c.b);
    EXPECT_EQ(r, c.intersection);
    IntRect u = c.a;
    u.Union(c.b);
    EXPECT_EQ(u, c.join);
  }
  // Each edge saturates by itself, so the size can change: the left edge stops at INT32_MAX, and a
  // width of 5 becomes 0.
  IntRect far{INT32_MAX - 5, INT32_MIN + 5, INT32_MAX, 0};
  far.Offset(10, -10);
  EXPECT_EQ(far, (IntRect{INT32_MAX, INT32_MIN, INT32_MAX, -10}));
  // The full span is 2^32 - 1, which does not fit in 32 bits, so Width has to subtract in int64_t.
  EXPECT_EQ((IntRect{INT32_MIN, 0, INT32_MAX, 1}).Width(), int64_t(UINT32_MAX));
}

TEST(NumbersTest, RoundingAndSaturation) {
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. NaN has no nearest integer and
  // gives 0.
  struct Case {
    float in;
    int32_t want;
  } cases[] = {
      {2.5f, 3},     {-2.5f, -3},         {-0.4f, 0},        {0.49f, 0},
      {1e10f, INT32_MAX}, {-1e10f, INT32_MIN}, {std::numeric_limits<float>::infinity(), INT32_MAX},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundNearest(c.in), c.want) << c.in;
  // SaturateToInt32 truncates towards zero, so -7.9 gives -7, whereas FloorToInt32 takes -7.1 down
  // to -8.
  EXPECT_EQ(SaturateToInt32(-7.9), -7);
  EXPECT_EQ(SaturateToInt32(2147483647.5), INT32_MAX);
  EXPECT_EQ(FloorToInt32(-7.1), -8);
  EXPECT_EQ(CeilToInt32(7.1), 8);
  EXPECT_EQ(SaturateToInt64(1e30), INT64_MAX);
  EXPECT_EQ(SaturateToInt64(-1e30), INT64_MIN);
}

}  // namespace
}  // namespace vz
