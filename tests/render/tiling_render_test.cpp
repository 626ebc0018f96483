// Tiling-pattern fills drawn by the page renderer: the direct method for a
// few tiles, the cell bitmap for more, and hostile steps.

#include <gtest/gtest.h>

#include <string>

#include "tests/render/content_render_util.h"
#include "tests/render/page_objects_util.h"

namespace vz {
namespace {

using testing_util::BitmapPtr;
using testing_util::ContentPage;
using testing_util::PagePixel;
using TilingRenderTest = testing_util::EngineModulesTest;

// Answers yes on every n-th question.
class PauseEvery : public PauseHandler {
 public:
  explicit PauseEvery(int n) : n_(n) {}
  int32_t NeedToPauseNow() override { return ++asked % n_ == 0; }
  int asked = 0;

 private:
  int n_;
};

// A 20 x 20 cell: red lower-left and blue upper-right quarters.
std::string Checker(const std::string& extra = "") {
  return vz_test::StreamBody(
      "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
      "/Resources << >> " + extra,
      "1 0 0 rg 0 0 10 10 re f 0 0 1 rg 10 10 10 10 re f");
}

TEST_F(TilingRenderTest, DirectAndCellBitmapTilingsAgree) {
  // 2 x 2 tiles go through the direct method, 3 x 2 through the cell bitmap;
  // tile for tile the pixels are the same.
  ContentPage direct(100, "/Pattern cs /P scn 0 0 40 40 re f", "/Pattern << /P 5 0 R >>",
                     {Checker()});
  ContentPage cells(100, "/Pattern cs /P scn 0 0 60 40 re f", "/Pattern << /P 5 0 R >>",
                    {Checker()});
  BitmapPtr a = direct.Render(), b = cells.Render();
  ASSERT_TRUE(a && b);
  for (int y = 1; y < 40; y += 2) {
    for (int x = 1; x < 40; x += 2) {
      SCOPED_TRACE(::testing::Message() << x << "," << y);
      ASSERT_EQ(PagePixel(a.get(), x, y), PagePixel(b.get(), x, y));
    }
  }
  EXPECT_EQ(testing_util::kRed, PagePixel(b.get(), 45, 5));
  EXPECT_EQ(testing_util::kBlue, PagePixel(b.get(), 55, 35));
  EXPECT_EQ(testing_util::kWhite, PagePixel(b.get(), 45, 35));
  EXPECT_EQ(testing_util::kWhite, PagePixel(b.get(), 65, 5));
}

TEST_F(TilingRenderTest, ExactTilesNeitherGapNorDropTheLastColumn) {
  // A solid cell whose origin lies right of the area: the area's last pixel
  // column is exactly one past a negative multiple of the step from it.
  const std::string solid = vz_test::StreamBody(
      "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
      "/Matrix [1 0 0 1 60 0] /Resources << >>",
      "0 1 0 rg 0 0 20 20 re f");
  ContentPage page(100, "/Pattern cs /P scn 0 0 41 100 re f", "/Pattern << /P 5 0 R >>", {solid});
  BitmapPtr bitmap = page.Render();
  ASSERT_TRUE(bitmap);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x <= 40; ++x) {
      SCOPED_TRACE(::testing::Message() << x << "," << y);
      ASSERT_EQ(0xFF00FF00u, PagePixel(bitmap.get(), x, y));
    }
  }
  EXPECT_EQ(testing_util::kWhite, PagePixel(bitmap.get(), 42, 50));
}

TEST_F(TilingRenderTest, UncolouredPatternsTakeTheStrokeColour) {
  const std::string stencil = vz_test::StreamBody(
      "/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
      "/Resources << >>",
      "0 0 10 10 re f");
  // Few tiles (a short stroke) and many (a long one).
  const char* contents[] = {"/S CS 0 0 1 /P SCN 8 w 2 5 m 8 5 l S",
                            "/S CS 0 0 1 /P SCN 8 w 2 5 m 90 5 l S"};
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    ContentPage page(100, std::string("1 0 0 rg ") + content,
                     "/ColorSpace << /S [/Pattern /DeviceRGB] >> /Pattern << /P 5 0 R >>",
                     {stencil});
    BitmapPtr bitmap = page.Render();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(testing_util::kBlue, PagePixel(bitmap.get(), 5, 5));
    EXPECT_EQ(testing_util::kWhite, PagePixel(bitmap.get(), 5, 20));
  }
}

TEST_F(TilingRenderTest, APlainFillLiesUnderAPatternStroke) {
  // B paints the fill, then the stroke: the stroke's inner half covers the
  // edge of the fill.
  const std::string solid = vz_test::StreamBody(
      "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
      "/Resources << >>",
      "0 0 1 rg 0 0 10 10 re f");
  ContentPage page(100, "0 1 0 rg /Pattern CS /P SCN 20 w 30 30 40 40 re B",
                   "/Pattern << /P 5 0 R >>", {solid});
  BitmapPtr bitmap = page.Render();
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(testing_util::kBlue, PagePixel(bitmap.get(), 35, 50));
  EXPECT_EQ(testing_util::kBlue, PagePixel(bitmap.get(), 25, 50));
  EXPECT_EQ(0xFF00FF00u, PagePixel(bitmap.get(), 50, 50));
}

TEST_F(TilingRenderTest, DirectTilesPauseBetweenTiles) {
  // Four tiles drawn one by one: the handler is asked after each but the
  // last, a yes ends the slice, and the next slice goes on with the next tile.
  const struct {
    int every;
    int slices;
  } cases[] = {{1, 4}, {2, 2}, {3, 2}, {4, 1}};
  ContentPage page(40, "/Pattern cs /P scn 0 0 40 40 re f", "/Pattern << /P 5 0 R >>",
                   {Checker()});
  BitmapPtr whole = page.Render();
  ASSERT_TRUE(whole);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.every);
    PauseEvery pause(c.every);
    int slices = 0;
    BitmapPtr sliced = page.Render(&pause, &slices);
    ASSERT_TRUE(sliced);
    EXPECT_EQ(c.slices, slices);
    EXPECT_EQ(3, pause.asked);
    EXPECT_TRUE(testing_util::SamePixels(whole.get(), sliced.get()));
  }
}

TEST_F(TilingRenderTest, CellBitmapFillsResumeWhereTheyPaused) {
  // Thousands of 5 x 5 tiles of half-transparent content: a tile or a plain
  // fill drawn twice would darken. The fill and the stroke are each long
  // enough to pause, and the paused page is the one drawn in one go.
  const std::string halfAlpha = vz_test::StreamBody(
      "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
      "/Matrix [0.25 0 0 0.25 0 0] /Resources << /ExtGState << /G << /ca 0.5 >> >> >>",
      "/G gs 1 0 0 rg 0 0 10 10 re f 0 0 1 rg 10 10 10 10 re f");
  const struct {
    const char* content;
    int slices;  // at least: each pattern pass pauses once or more
  } cases[] = {
      {"/Pattern cs /P scn /Pattern CS /P SCN 20 w 20 20 360 360 re B", 3},
      {"/G gs 0 1 0 rg /Pattern CS /P SCN 20 w 20 20 360 360 re B", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    ContentPage page(400, c.content,
                     "/Pattern << /P 5 0 R >> /ExtGState << /G << /ca 0.5 >> >>", {halfAlpha});
    BitmapPtr whole = page.Render();
    PauseEvery pause(1);
    int slices = 0;
    BitmapPtr sliced = page.Render(&pause, &slices);
    ASSERT_TRUE(whole && sliced);
    EXPECT_GE(slices, c.slices);
    EXPECT_TRUE(testing_util::SamePixels(whole.get(), sliced.get()));
  }
}

TEST_F(TilingRenderTest, HostileStepsAndSelfPaintingCellsEnd) {
  // Tiny steps, huge steps, a singular matrix and a cell that fills itself
  // with its own pattern: each fill ends and the page outside stays white.
  const std::string self = vz_test::StreamBody(
      "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
      "/Resources << /Pattern << /P 5 0 R >> >>",
      "/Pattern cs /P scn 0 0 10 10 re f 1 0 0 rg 0 0 5 5 re f");
  const std::string cases[] = {
      Checker("/Matrix [0.00001 0 0 0.00001 0 0]"),
      Checker("/Matrix [1e30 0 0 1e30 0 0]"),
      Checker("/Matrix [0 0 0 0 0 0]"),
      Checker("/XStep 1e-30 /YStep 1e-30"),
      self,
  };
  for (const std::string& pattern : cases) {
    ContentPage page(100, "/Pattern cs /P scn 10 10 80 80 re f", "/Pattern << /P 5 0 R >>",
                     {pattern});
    // In one go, and in slices that pause whenever they may.
    PauseEvery pause(1);
    for (PauseHandler* handler : {static_cast<PauseHandler*>(nullptr),
                                  static_cast<PauseHandler*>(&pause)}) {
      BitmapPtr bitmap = page.Render(handler);
      ASSERT_TRUE(bitmap);
      EXPECT_EQ(testing_util::kWhite, PagePixel(bitmap.get(), 5, 5));
    }
  }
}

}  // namespace
}  // namespace vz
