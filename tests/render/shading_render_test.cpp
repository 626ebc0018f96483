// Shadings through sh and shading-pattern fills, drawn by the page renderer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/page/mesh_stream_reader.h"
#include "engine/render/shading_render.h"
#include "tests/render/content_render_util.h"
#include "tests/render/page_objects_util.h"

namespace vz {
namespace {

using testing_util::ContentPage;
using ShadingRenderTest = testing_util::EngineModulesTest;
using testing_util::PagePixel;
using testing_util::BitmapPtr;
using testing_util::Make;
using testing_util::Argb32;

// With N 1 the colour runs linearly from red at 0 to blue at 1, so a point at t has red 1 - t and
// blue t; halfway that is about 0x800080.
const char kRedToBlue[] =
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";

// Near in every channel: the shading buffer is drawn at half resolution
// and stretched, so neighbouring samples blend a little.
bool Near(uint32_t actual, uint32_t expected) {
  // Compared for blue, green and red in turn; the loop stops before the alpha byte. The allowance
  // also covers samples just off an end: at x 31 of an axis from 30 to 70, t is 1 / 40, giving red
  // 249 and blue 6 where pure red is expected.
  const int tolerance = 12;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > tolerance) return false;
  }
  return true;
}

std::string Shading(const std::string& entries) {
  return "<< /ColorSpace /DeviceRGB " + std::string(kRedToBlue) + " " + entries + " >>";
}

struct ExtendCase {
  const char* name;
  std::string shading;
  int x, y;
  uint32_t expected;
};

TEST_F(ShadingRenderTest, AxialAndRadialHonourExtend) {
  // The axis spans x 30 to 70, so x 10 and 90 lie beyond its ends. The circles share the centre
  // (50, 50) and grow from radius 0 to 20: (50, 85) is 35 away and outside, (60, 50) is 10 away
  // and so at t 0.5.
  const std::string axial = "/ShadingType 2 /Coords [30 0 70 0] ";
  const std::string radial = "/ShadingType 3 /Coords [50 50 0 50 50 20] ";
  const ExtendCase cases[] = {
      {"axial before the start, no extend", axial, 10, 50, 0xFFFFFFFF},
      {"axial after the end, no extend", axial, 90, 50, 0xFFFFFFFF},
      {"axial before the start, extended", axial + "/Extend [true true]", 10, 50, 0xFFFF0000},
      {"axial after the end, extended", axial + "/Extend [true true]", 90, 50, 0xFF0000FF},
      {"axial start only extended", axial + "/Extend [true false]", 90, 50, 0xFFFFFFFF},
      {"axial inside", axial, 31, 50, 0xFFFF0000},
      {"radial outside, no extend", radial, 50, 85, 0xFFFFFFFF},
      {"radial outside, end extended", radial + "/Extend [false true]", 50, 85, 0xFF0000FF},
      {"radial halfway out", radial, 60, 50, 0xFF800080},
  };
  for (const ExtendCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The listed bodies become objects 5, 6 and so on, which is what the references in the
    // resources count on.
    ContentPage page(100, "/S sh", "/Shading << /S 5 0 R >>", {Shading(c.shading)});
    BitmapPtr bitmap = page.Render();
    ASSERT_TRUE(bitmap);
    EXPECT_PRED2(Near, PagePixel(bitmap.get(), c.x, c.y), c.expected);
  }
}

TEST_F(ShadingRenderTest, BackgroundOnlyInPatterns) {
  // The radius is only 5, so the probe at (20, 20) lies far outside the circle, where nothing but
  // the background could give it a colour.
  const std::string shading = Shading("/ShadingType 3 /Coords [50 50 0 50 50 5] /Background [0 1 0]");
  ContentPage sh(100, "/S sh", "/Shading << /S 5 0 R >>", {shading});
  BitmapPtr shBitmap = sh.Render();
  ASSERT_TRUE(shBitmap);
  EXPECT_PRED2(Near, PagePixel(shBitmap.get(), 20, 20), 0xFFFFFFFF);

  ContentPage pattern(100, "/Pattern cs /P scn 10 10 80 80 re f", "/Pattern << /P 6 0 R >>",
                      {shading, "<< /PatternType 2 /Shading 5 0 R >>"});
  BitmapPtr patternBitmap = pattern.Render();
  ASSERT_TRUE(patternBitmap);
  EXPECT_PRED2(Near, PagePixel(patternBitmap.get(), 20, 20), 0xFF00FF00);
  // Outside the filled outline the page stays white.
  EXPECT_PRED2(Near, PagePixel(patternBitmap.get(), 5, 5), 0xFFFFFFFF);
}

TEST_F(ShadingRenderTest, SingularMatricesDrawNothing) {
  // With a usable matrix this shading would paint (50, 50) purple, so white there means that
  // nothing was drawn. The second content has a nominal determinant of 1, yet its extreme scales
  // must draw nothing either.
  const std::string shading = Shading("/ShadingType 2 /Coords [0 0 100 0] /Extend [true true]");
  const char* contents[] = {"0 0 0 0 0 0 cm /S sh", "1e30 0 0 1e-30 0 0 cm /S sh",
                            "/Pattern cs /P scn 10 10 80 80 re f"};
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    ContentPage page(100, content, "/Shading << /S 5 0 R >> /Pattern << /P 6 0 R >>",
                     {shading, "<< /PatternType 2 /Shading 5 0 R /Matrix [0 0 0 0 0 0] >>"});
    BitmapPtr bitmap = page.Render();
    ASSERT_TRUE(bitmap);
    EXPECT_PRED2(Near, PagePixel(bitmap.get(), 50, 50), 0xFFFFFFFF);
  }
}

TEST_F(ShadingRenderTest, StrokeAfterShadingFillKeepsTheObjectsClip) {
  // Filled with a shading pattern and stroked in blue: the stroke's outer
  // half lies outside the filled outline and must not be clipped away.
  ContentPage page(100, "/Pattern cs /P scn 0 0 1 RG 10 w 30 30 40 40 re B",
                   "/Pattern << /P 6 0 R >>",
                   {Shading("/ShadingType 2 /Coords [0 0 100 0]"),
                    "<< /PatternType 2 /Shading 5 0 R >>"});
  BitmapPtr bitmap = page.Render();
  ASSERT_TRUE(bitmap);
  // The 10 wide stroke on the edge at x 30 reaches from 25 to 35, so x 27 is in its outer half.
  EXPECT_PRED2(Near, PagePixel(bitmap.get(), 27, 50), 0xFF0000FF);
  EXPECT_PRED2(Near, PagePixel(bitmap.get(), 50, 50), 0xFF7F0080);
}

TEST_F(ShadingRenderTest, GouraudRowsThroughVerticesAreFilled) {
  BitmapPtr bitmap = Make(20, 20, BitmapFormat::Argb);
  ASSERT_TRUE(bitmap);
  bitmap->Clear(0);
  MeshVertex top, middle, bottom;
  top.x = 10, top.y = 2.5f, top.r = 1;
  middle.x = 2, middle.y = 10, middle.r = 1;  // exactly on row 10
  bottom.x = 15, bottom.y = 17.5f, bottom.r = 1;
  DrawGouraudTriangle(bitmap.get(), 255, top, middle, bottom);
  // Column 10 is inside the triangle on all these rows. On row 14 the edge from middle to bottom
  // is at 2 + 13 * 4 / 7.5 = 8.9; on row 15 it would be at 10.7, past the column. Row 10 runs
  // through the middle vertex, where the left side changes from one edge to the next.
  for (int row = 4; row <= 14; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(0xFFFF0000u, Argb32(bitmap.get(), 10, row));
  }
  // Triangles with non-finite or flat vertices draw nothing and do not fault.
  MeshVertex far = bottom;
  far.y = 1e30f;
  far.x = -1e30f;
  // Only has to return; its pixels are not checked.
  DrawGouraudTriangle(bitmap.get(), 255, top, middle, far);
  MeshVertex nan = bottom;
  nan.x = nan.y = __builtin_nanf("");
  // The first triangle covered (10, 8), so its red must be cleared before the last draw can be
  // judged by that pixel.
  bitmap->Clear(0);
  DrawGouraudTriangle(bitmap.get(), 255, top, middle, nan);
  EXPECT_EQ(0u, Argb32(bitmap.get(), 10, 8));
}

}  // namespace
}  // namespace vz
