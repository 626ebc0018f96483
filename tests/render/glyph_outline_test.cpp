/*
 * Checks the conversion of FreeType outlines to paths at two levels: a hand-built outline whose
 * resulting points are compared exactly, then glyphs of standard fonts, where only widths, closed
 * contours and null results are checked. The paths come back as raw pointers and are held in
 * PathPtr, which releases them with the engine's deleter.
 */
#include <memory>
#include <vector>

#include "engine/page/path_data.h"
#include "engine/render/glyph_outline.h"
#include "tests/render/glyph_test_support.h"

namespace vz_test {
namespace {

using PathPtr = std::unique_ptr<vz::PathData, vz::EngineDeleter>;

struct Point {
  float x, y;
  uint8_t type;
  bool operator==(const Point& o) const { return x == o.x && y == o.y && type == o.type; }
};

// Scales em units back to 26.6 units at 64 pixels per em, 64 * 64 = 4096. A power of two changes
// only the exponent of a float, so Point can compare with == and needs no tolerance.
std::vector<Point> Points(const vz::PathData& path) {
  std::vector<Point> points;
  for (int i = 0; i < path.GetPointCount(); ++i)
    points.push_back({path.GetPointX(i) * 4096, path.GetPointY(i) * 4096, path.GetFlag(i)});
  return points;
}

TEST(GlyphOutlineTest, ConicsBecomeCubicsAndSinglePointContoursGo) {
  // A one-point contour, then on (0,0), conic control (300,600), on (602,0).
  FT_Vector points[] = {{100, 100}, {0, 0}, {300, 600}, {602, 0}};
  char tags[] = {FT_CURVE_TAG_ON, FT_CURVE_TAG_ON, FT_CURVE_TAG_CONIC, FT_CURVE_TAG_ON};
  // FreeType stores the index of each contour's last point: the first contour is point 0 alone,
  // the second points 1 to 3.
  short contours[] = {0, 3};
  FT_Outline outline = {};
  outline.n_contours = 2;
  outline.n_points = 4;
  outline.points = points;
  outline.tags = tags;
  outline.contours = contours;
  PathPtr path(vz::PathFromOutline(outline));
  ASSERT_NE(path, nullptr);
  // Thirds in whole 26.6 units: (602 - 300) / 3 = 100, 2 * 600 / 3 = 400.
  const std::vector<Point> expected = {
      {0, 0, vz::kPathMoveTo},
      {200, 400, vz::kPathBezierTo},
      {400, 400, vz::kPathBezierTo},
      {602, 0, vz::kPathBezierTo},
      {0, 0, vz::kPathLineTo | vz::kPathCloseFlag},
  };
  EXPECT_EQ(Points(*path), expected);

  // Nothing but single points: no path at all.
  outline.n_contours = 1;
  // The arrays are reused; the smaller counts hide everything but point 0.
  outline.n_points = 1;
  contours[0] = 0;
  EXPECT_EQ(vz::PathFromOutline(outline), nullptr);
}

class GlyphPathTest : public GlyphTest {};

TEST_F(GlyphPathTest, BoldSubstituteOutlinesAreThicker) {
  vz::Font* regular = StandardFont("Helvetica");
  vz::Font* bold = StandardFont("Helvetica-Bold");
  ASSERT_TRUE(regular && bold);
  PathPtr thin(vz::BuildGlyphPath(regular, 'l', 0));
  PathPtr thick(vz::BuildGlyphPath(bold, 'l', 0));
  ASSERT_TRUE(thin && thick);
  const vz::FloatRect a = thin->GetBoundingBox(), b = thick->GetBoundingBox();
  EXPECT_GT(b.right - b.left, a.right - a.left + 0.005f);
  // Every contour is closed.
  for (int i = 0; i < thin->GetPointCount(); ++i) {
    // A later MoveTo begins a new contour, so the point just before it ended the previous one and
    // must carry the close flag.
    if (thin->GetFlag(i) == vz::kPathMoveTo && i > 0) {
      EXPECT_TRUE(thin->GetFlag(i - 1) & vz::kPathCloseFlag) << i;
    }
  }
}

TEST_F(GlyphPathTest, NoGlyphNoPath) {
  EXPECT_EQ(vz::BuildGlyphPath(nullptr, 'a', 0), nullptr);
  vz::Font* font = StandardFont("Helvetica");
  ASSERT_NE(font, nullptr);
  // Here the font is valid; the space simply has no contours, and that too is reported as null.
  PathPtr space(vz::BuildGlyphPath(font, ' ', 0));
  EXPECT_EQ(space, nullptr);
}

}  // namespace
}  // namespace vz_test
