// Paths: building, boxes (of points and of strokes) and the rectangle tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/geometry/matrix.h"
#include "engine/page/path_data.h"

namespace vz_test {
namespace {

using vz::FloatRect;
using vz::Matrix;
using vz::PathData;

// One path point for the tables; type holds the point kind, with the close flag combined into it
// where needed.
struct Point {
  float x;
  float y;
  uint8_t type;
};

constexpr uint8_t M = vz::kPathMoveTo;
constexpr uint8_t L = vz::kPathLineTo;
constexpr uint8_t C = vz::kPathBezierTo;
// Closing isn't a point of its own but a flag on the last line point of a subpath.
constexpr uint8_t Z = vz::kPathLineTo | vz::kPathCloseFlag;

// The count is set first because SetPoint writes to an existing index. A failed ASSERT leaves only
// this helper, and the calling test runs on.
void Fill(PathData& path, const std::vector<Point>& points) {
  ASSERT_TRUE(path.SetPointCount(static_cast<int32_t>(points.size())));
  for (size_t i = 0; i < points.size(); ++i) {
    path.SetPoint(static_cast<int32_t>(i), points[i].x, points[i].y, points[i].type);
  }
}

std::string Text(const FloatRect& r) {
  return std::to_string(r.left) + " " + std::to_string(r.right) + " " +
         std::to_string(r.bottom) + " " + std::to_string(r.top);
}

// Takes a small tolerance for the stroke boxes, whose corners come from roots and divisions, and
// prints the whole actual box when one side is off.
void ExpectRect(const FloatRect& expected, const FloatRect& actual, const std::string& what) {
  EXPECT_NEAR(expected.left, actual.left, 1e-4) << what << ": " << Text(actual);
  EXPECT_NEAR(expected.right, actual.right, 1e-4) << what << ": " << Text(actual);
  EXPECT_NEAR(expected.bottom, actual.bottom, 1e-4) << what << ": " << Text(actual);
  EXPECT_NEAR(expected.top, actual.top, 1e-4) << what << ": " << Text(actual);
}

// The arguments are left, bottom, right, top. The outline goes up the left side first and returns
// to its start with a closing fifth point, so point 2 is the corner opposite point 0.
TEST(PathDataTest, AppendRectGivesFiveClosedPointsThatFormARectangle) {
  PathData path;
  ASSERT_TRUE(path.AppendRect(0, 0, 10, 20));
  const Point expected[] = {{0, 0, M}, {0, 20, L}, {10, 20, L}, {10, 0, L}, {0, 0, Z}};
  ASSERT_EQ(5, path.GetPointCount());
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(expected[i].x, path.GetPointX(i)) << i;
    EXPECT_EQ(expected[i].y, path.GetPointY(i)) << i;
    EXPECT_EQ(expected[i].type, path.GetFlag(i)) << i;
  }
  FloatRect rect;
  ASSERT_TRUE(path.IsRect(&rect));
  ExpectRect(FloatRect{0, 10, 0, 20}, rect, "rect");
  ExpectRect(FloatRect{0, 10, 0, 20}, path.GetBoundingBox(), "box");
}

TEST(PathDataTest, BuildingKeepsEarlierPointsAndCopiesAreIndependent) {
  PathData path;
  path.AppendRect(1, 2, 3, 4);
  // This raises the point count at once, from 5 to 7, so indices 5 and 6 can be set directly
  // afterwards.
  ASSERT_TRUE(path.AddPointCapacity(2));
  path.SetPoint(5, 7, 8, M);
  path.SetPoint(6, 9, 10, L);
  EXPECT_EQ(7, path.GetPointCount());
  EXPECT_EQ(3, path.GetPointX(2));
  EXPECT_EQ(4, path.GetPointY(2));

  PathData copy(path);
  // Writing to the copy must not show in the original, so the two can't share point storage.
  copy.SetPoint(0, -1, -1, M);
  EXPECT_EQ(1, path.GetPointX(0));
  EXPECT_EQ(7, copy.GetPointCount());
  EXPECT_EQ(9, copy.GetPointX(6));

  path.TrimPoints(100);  // a larger count changes nothing
  EXPECT_EQ(7, path.GetPointCount());
  path.TrimPoints(5);
  EXPECT_EQ(5, path.GetPointCount());
  // The first five points are the appended rectangle again, untouched by the growing and trimming.
  EXPECT_TRUE(path.IsRect());
  path.TrimPoints(0);
  EXPECT_EQ(0, path.GetPointCount());
  EXPECT_EQ(nullptr, path.GetXs());
  EXPECT_FALSE(path.SetPointCount(-1));
}

// The matrix doubles and then shifts by 10, so the appended corner (1, 1) at index 5 + 2 = 7
// becomes (12, 12), while index 2 keeps its 1.
TEST(PathDataTest, AppendMapsOnlyTheAppendedPointsAndMayAppendItself) {
  PathData path;
  path.AppendRect(0, 0, 1, 1);
  PathData other;
  other.AppendRect(0, 0, 1, 1);
  Matrix shift{2, 0, 0, 2, 10, 10};
  ASSERT_TRUE(path.Append(other, &shift));
  EXPECT_EQ(10, path.GetPointCount());
  EXPECT_EQ(1, path.GetPointX(2));
  EXPECT_EQ(12, path.GetPointX(7));
  EXPECT_EQ(vz::kPathMoveTo, path.GetFlag(5));

  // Source and target are the same path here, so growing the storage must not lose the points
  // still to be copied. Points 10 to 19 repeat 0 to 9, and index 17 equals index 7.
  ASSERT_TRUE(path.Append(path, nullptr));
  EXPECT_EQ(20, path.GetPointCount());
  EXPECT_EQ(12, path.GetPointX(17));

  path.Transform(nullptr);
  EXPECT_EQ(12, path.GetPointX(17));
  Matrix flip{1, 0, 0, -1, 0, 0};
  path.Transform(&flip);
  EXPECT_EQ(-12, path.GetPointY(17));
}

TEST(PathDataTest, EmptyPathBoxesAndTests) {
  PathData path;
  EXPECT_TRUE(path.GetBoundingBox().IsAllZero());
  // With no points the stroke box is still the inside-out start value, left above right and bottom
  // above top, unlike the plain box, which is all zero. A caller must not take it for a real area.
  ExpectRect(FloatRect{100000, -100000, 100000, -100000}, path.GetStrokeBoundingBox(2, 10),
             "stroke start box");
  EXPECT_FALSE(path.IsRect());
  EXPECT_FALSE(path.IsRectAfterTransform(nullptr, nullptr));
}

// Only four axis-aligned edges alternating in direction make a rectangle.
TEST(PathDataTest, IsRectRecognisesOnlyRealRectangles) {
  struct Case {
    const char* what;
    std::vector<Point> points;
    bool rect;
    FloatRect box;  // as stored: points 0 and 2
  };
  // IsRect takes the box from points 0 and 2 without sorting the sides: starting at (4, 4) with
  // (0, 0) opposite gives left 4 and right 0. A fifth point is accepted only where it returns to
  // the start, and even a sixth point on the start is too many.
  const Case cases[] = {
      {"four corners, open", {{0, 0, M}, {0, 5, L}, {3, 5, L}, {3, 0, L}}, true, {0, 3, 0, 5}},
      {"horizontal edge first", {{4, 4, M}, {0, 4, L}, {0, 0, L}, {4, 0, L}}, true, {4, 0, 4, 0}},
      {"closed by a fifth point", {{0, 0, M}, {2, 0, L}, {2, 2, L}, {0, 2, L}, {0, 0, Z}},
       true, {0, 2, 0, 2}},
      {"fifth point elsewhere", {{0, 0, M}, {2, 0, L}, {2, 2, L}, {0, 2, L}, {0, 1, Z}},
       false, {}},
      {"last edge not axis-aligned", {{0, 0, M}, {0, 1, L}, {1, 1, L}, {1, 5, L}}, false, {}},
      {"bow-tie", {{0, 0, M}, {1, 1, L}, {0, 1, L}, {1, 0, L}}, false, {}},
      {"bow-tie of axis edges", {{0, 0, M}, {0, 2, L}, {2, 2, L}, {2, 4, L}}, false, {}},
      {"triangle with a repeated corner", {{0, 0, M}, {0, 1, L}, {1, 1, L}, {1, 1, L}}, false,
       {}},
      {"triangle closed", {{0, 0, M}, {0, 1, L}, {1, 0, L}, {0, 0, L}}, false, {}},
      {"a curve point", {{0, 0, M}, {0, 1, C}, {1, 1, L}, {1, 0, L}}, false, {}},
      {"a move inside", {{0, 0, M}, {0, 1, L}, {1, 1, M}, {1, 0, L}}, false, {}},
      {"three points", {{0, 0, M}, {0, 1, L}, {1, 1, L}}, false, {}},
      {"six points", {{0, 0, M}, {0, 1, L}, {1, 1, L}, {1, 0, L}, {0, 0, L}, {0, 0, L}}, false,
       {}},
  };
  for (const Case& c : cases) {
    PathData path;
    Fill(path, c.points);
    FloatRect rect;
    EXPECT_EQ(c.rect, path.IsRect(&rect)) << c.what;
    // The box is compared only for a rectangle; the refused cases leave its content unchecked.
    if (c.rect) ExpectRect(c.box, rect, c.what);
    EXPECT_EQ(c.rect, path.IsRectAfterTransform(nullptr, nullptr)) << c.what;
  }
}

// The quarter turn maps (10, 20) to (-20, 10), still upright. The shear moves (0, 20) to (10, 20)
// and so slants the left side, which is refused. The flip maps y = 0 to 100 and y = 20 to 40, and
// the sides are then put in order.
TEST(PathDataTest, IsRectAfterTransformTestsTheMappedCorners) {
  PathData path;
  path.AppendRect(0, 0, 10, 20);
  const Matrix quarterTurn{0, 1, -1, 0, 0, 0};
  const Matrix shear{1, 0, 0.5f, 1, 0, 0};
  const Matrix scaleFlip{2, 0, 0, -3, 5, 100};
  FloatRect rect;
  ASSERT_TRUE(path.IsRectAfterTransform(&quarterTurn, &rect));
  ExpectRect(FloatRect{-20, 0, 0, 10}, rect, "quarter turn");
  ASSERT_TRUE(path.IsRectAfterTransform(&scaleFlip, &rect));
  ExpectRect(FloatRect{5, 25, 40, 100}, rect, "scaled and flipped, normalised");
  EXPECT_FALSE(path.IsRectAfterTransform(&shear, &rect));
  // Without a matrix the rectangle is normalised too.
  PathData reversed;
  reversed.AppendRect(10, 20, 0, 0);
  ASSERT_TRUE(reversed.IsRectAfterTransform(nullptr, &rect));
  ExpectRect(FloatRect{0, 10, 0, 20}, rect, "reversed");
}

TEST(PathDataTest, StrokeBoxesWithCapsAndJoins) {
  struct Case {
    const char* what;
    std::vector<Point> points;
    float width;
    FloatRect box;
  };
  // Half the width is added around ends and corners. In the right-angle case the outer edges meet
  // at (11, -1). In the acute case the second line, raised by about 1.005, is y = 2.005 - x / 10
  // and meets y = -1 at x = 30.05. Curve control points get no margin, which is why the curve's
  // top stays at 10.
  const Case cases[] = {
      {"horizontal segment", {{0, 0, M}, {10, 0, L}}, 2, {-1, 11, -1, 1}},
      {"vertical segment", {{0, 0, M}, {0, 10, L}}, 2, {-1, 1, -1, 11}},
      {"diagonal segment: square caps", {{0, 0, M}, {3, 4, L}}, 10,
       // ends pushed out by 5 along (0.6, 0.8), then 5 across
       {-7, 10, -7, 11}},
      {"a lone point: a square", {{5, 5, M}}, 2, {4, 6, 4, 6}},
      {"right-angle corner reaches the miter", {{0, 0, M}, {10, 0, L}, {10, 10, L}}, 2,
       {-1, 11, -1, 11}},
      {"acute corner: the miter sticks out",
       {{0, 0, M}, {10, 0, L}, {0, 1, L}},
       2,
       // the outer edges y = -1 and the second segment's line moved up by
       // its vertical offset meet far right of the corner
       {-1.0945409f, 30.049876f, -1, 2.0945409f}},
      {"turning back on a vertical line", {{0, 0, M}, {0, 10, L}, {0, 5, L}}, 2,
       {-1, 1, -1, 11}},
      {"two subpaths", {{0, 0, M}, {1, 0, L}, {5, 5, M}, {5, 6, L}}, 2, {-1, 6, -1, 7}},
      {"a curve: control points as they are", {{0, 0, M}, {0, 10, C}, {10, 10, C}, {10, 0, C}},
       2, {-1, 11, -1, 10}},
      {"a curve cut short", {{0, 0, M}, {0, 10, C}, {10, 10, C}}, 2, {-1, 10, -1, 10}},
  };
  for (const Case& c : cases) {
    PathData path;
    Fill(path, c.points);
    ExpectRect(c.box, path.GetStrokeBoundingBox(c.width, 10), c.what);
  }
}

// The matrix maps 0..10 to 1..21. A stroke of width 2 widens the path by 1 before mapping, so
// -1..11 becomes -1..23. The hairline's half unit is added after mapping, giving 0.5..21.5; added
// before, it would have been doubled. Without stroking, the width of 4 is ignored.
TEST(PathDataTest, PathObjectBoxesWidenStrokesAndHairlines) {
  PathData path;
  path.AppendRect(0, 0, 10, 20);
  const Matrix twice{2, 0, 0, 2, 1, 1};
  ExpectRect(FloatRect{1, 21, 1, 41}, vz::CalcPathObjectBox(path, false, 4, 10, &twice),
             "fill only: no margin");
  ExpectRect(FloatRect{0.5f, 21.5f, 0.5f, 41.5f},
             vz::CalcPathObjectBox(path, true, 0, 10, &twice), "hairline: half a unit");
  ExpectRect(FloatRect{-1, 23, -1, 43}, vz::CalcPathObjectBox(path, true, 2, 10, &twice),
             "stroke box, then mapped");
}

}  // namespace
}  // namespace vz_test
