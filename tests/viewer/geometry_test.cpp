// Zoom, fit, rotation and scrolling through the viewer core's entry points.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/pdf_fixture.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/rgb565_bitmap.h"
#include "viewer/viewer_internal.h"

namespace vz_test {
namespace {

using vz::g_viewer;

// Drives the viewer through its C-style entry points and compares the resulting pixel sizes, zoom
// percentages, scroll positions and minimap layout with hand-computed numbers. A test opens a
// small generated PDF, sets resolution, view size, zoom or rotation, and reads the outcome from
// getters or straight from g_viewer. That global is the state the calls share, so a setter acts on
// what earlier calls in the same test left there. Pixel sizes follow points * dpi * percent /
// 7200, and scroll positions are zero or negative.
const char kLetter[] = "/MediaBox [0 0 612 792]";

class GeometryTest : public ViewerTest {
 protected:
  // Leaves the first page loaded, which the size checks depend on. It returns void because ASSERT
  // macros need that, and a failed ASSERT leaves only this helper, not the calling test.
  void OpenPages(const std::vector<std::string>& pages) {
    const std::string path = WriteTempFile("geometry.pdf", MakePdf(pages));
    ASSERT_TRUE(host->OpenFile(path));
    ASSERT_EQ(ViewerOpenOk, ViewerOpenDocument(nullptr, 0));
    ASSERT_EQ(static_cast<int32_t>(pages.size()), ViewerGetPageCount());
    ViewerGotoPage(0);
    ASSERT_NE(nullptr, g_viewer.page);
  }
  // Adds a check to each test of this fixture: the host must have received no error report. The
  // list is read before the base TearDown, so it reflects the test body and not the shutdown.
  void TearDown() override {
    EXPECT_TRUE(host->errors.empty());
    ViewerTest::TearDown();
  }
  // The position is the page's offset against the view: x = -100 means the page's left edge lies
  // 100 pixels left of the view's.
  static ViewerPoint Scroll() { return ViewerGetScrollPos(); }
};

TEST_F(GeometryTest, PagePixelSizeFromResolutionZoomAndRotation) {
  struct Case {
    const char* box;
    int32_t dpi, zoom, rotation;
    int32_t width, height;
  };
  // Width and height are the values after rotation, so an odd number of quarter turns swaps them.
  // Second row: 612 * 96 * 100 / 7200 = 816 and 792 * 96 * 100 / 7200 = 1056.
  const Case cases[] = {
      {kLetter, 72, 100, 0, 612, 792},
      {kLetter, 96, 100, 0, 816, 1056},
      {kLetter, 72, 100, 1, 792, 612},
      {kLetter, 72, 50, 2, 306, 396},
      // Legal size at 192 DPI and 800 percent: the product needs 64 bits.
      {"/MediaBox [0 0 612 1008]", 192, 800, 0, 13056, 21504},
      {"/MediaBox [0 0 14400 14400]", 192, 800, 3, 307200, 307200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " dpi " + std::to_string(c.dpi) + " zoom " +
                 std::to_string(c.zoom) + " rotation " + std::to_string(c.rotation));
    // The rows share one viewer, so the turn set by the previous row is cleared before the next
    // page opens. Resolution and zoom need no such reset because each row sets both.
    g_viewer.rotation = 0;
    OpenPages({c.box});
    ViewerSetDpi(c.dpi, c.dpi);
    ViewerSetZoomPercent(c.zoom);
    ViewerSetRotation(c.rotation);
    EXPECT_EQ(c.width, g_viewer.pageWidthPx);
    EXPECT_EQ(c.height, g_viewer.pageHeightPx);
  }
}

TEST_F(GeometryTest, FitModes) {
  ViewerSetDpi(96, 96);
  ViewerSetViewSize(240, 320);
  OpenPages({kLetter});

  // The zoom is found in sixteenths of a percent and then rounded: 240 * 115200 / (96 * 612) =
  // 470, and (470 + 8) >> 4 = 29. At 29 percent the width would come to 237, which is why it is
  // pinned to 240.
  ViewerFitWidth();
  EXPECT_EQ(ZoomModeFitWidth, ViewerGetZoomMode());
  EXPECT_EQ(29, ViewerGetZoomPercent());
  EXPECT_EQ(240, g_viewer.pageWidthPx);  // pinned to the view

  // 320 * 115200 / (96 * 792) = 484 sixteenths, rounded to 30 percent. That alone would give a
  // height of 317.
  ViewerFitHeight();
  EXPECT_EQ(ZoomModeFitHeight, ViewerGetZoomMode());
  EXPECT_EQ(30, ViewerGetZoomPercent());
  EXPECT_EQ(320, g_viewer.pageHeightPx);

  // Takes the smaller of the two fits, here the width's 29 against the height's 30, so that both
  // sides stay within the view.
  ViewerFitPage();
  EXPECT_EQ(ZoomModeFitPage, ViewerGetZoomMode());
  EXPECT_EQ(29, ViewerGetZoomPercent());
  EXPECT_EQ(240, g_viewer.pageWidthPx);

  // A quarter turn fits the page's height to the width now.
  ViewerFitWidth();
  // A fit mode is applied again after a turn. The side now lying across is 792 points: 240 *
  // 115200 / (96 * 792) = 363 sixteenths, rounded to 23.
  ViewerSetRotation(1);
  EXPECT_EQ(23, ViewerGetZoomPercent());
  EXPECT_EQ(240, g_viewer.pageWidthPx);

  // An explicit percentage ends the fit mode.
  ViewerSetZoomPercent(150);
  EXPECT_EQ(ZoomModePercent, ViewerGetZoomMode());
  EXPECT_EQ(150, ViewerGetZoomPercent());
}

TEST_F(GeometryTest, FitModeIsReappliedOnAnotherPage) {
  ViewerSetViewSize(240, 320);
  OpenPages({kLetter, "/MediaBox [0 0 306 396]"});
  ViewerFitWidth();
  EXPECT_EQ(39, ViewerGetZoomPercent());
  // The second page is half as wide, so keeping the mode rather than the percentage doubles the
  // zoom: 627 sixteenths round to 39, 1254 to 78.
  ViewerGotoPage(1);
  EXPECT_EQ(78, ViewerGetZoomPercent());
  EXPECT_EQ(ZoomModeFitWidth, ViewerGetZoomMode());
  EXPECT_EQ(240, g_viewer.pageWidthPx);
}

TEST_F(GeometryTest, FitChangesNothingWithoutAPageOrOnAZeroSizePage) {
  ViewerSetViewSize(240, 320);
  ViewerSetZoomPercent(150);
  ViewerFitWidth();  // no document
  ViewerFitHeight();
  ViewerFitPage();
  EXPECT_EQ(150, ViewerGetZoomPercent());
  EXPECT_EQ(ZoomModePercent, ViewerGetZoomMode());

  struct Case {
    const char* box;
    bool noWidth, noHeight;
  };
  // Sizes are cut to whole points before scaling, so half a point counts as 0. Otherwise it would
  // be 4 pixels at 800 percent.
  const Case cases[] = {
      // Pages under one point wide or high (an empty box is a letter page).
      {"/MediaBox [0 0 0.5 0.5]", true, true},
      {"/MediaBox [0 0 0.5 792]", true, false},
      {"/MediaBox [0 0 612 0.5]", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    OpenPages({c.box});
    struct Fit {
      void (*call)();
      bool blocked;
    };
    // Fitting the page needs both sides, so one zero side is enough to block it.
    const Fit fits[] = {{ViewerFitWidth, c.noWidth},
                        {ViewerFitHeight, c.noHeight},
                        {ViewerFitPage, c.noWidth || c.noHeight}};
    for (const Fit& fit : fits) {
      if (!fit.blocked) continue;
      // Set again for each call, so that a fit which wrongly took effect shows in both the
      // percentage and the mode.
      ViewerSetZoomPercent(150);
      fit.call();
      EXPECT_EQ(150, ViewerGetZoomPercent());
      EXPECT_EQ(ZoomModePercent, ViewerGetZoomMode());
    }
    // Zooming, scrolling and rotating such a page divides by nothing.
    ViewerSetZoomPercent(800);
    ViewerScrollTo(-5, -5);
    // A zero side has no room to scroll and clamps to 0. The other side is thousands of pixels
    // long at 800 percent, so -5 stands.
    EXPECT_EQ(c.noWidth ? 0 : -5, Scroll().x);
    EXPECT_EQ(c.noHeight ? 0 : -5, Scroll().y);
    // Turns the zero side onto the other axis and back, so the width and height below belong to
    // the box's own sides again.
    ViewerSetRotation(3);
    ViewerSetRotation(0);
    if (c.noWidth) {
      EXPECT_EQ(0, g_viewer.pageWidthPx);
    }
    if (c.noHeight) {
      EXPECT_EQ(0, g_viewer.pageHeightPx);
    }
  }
}

TEST_F(GeometryTest, ScrollIsClampedToThePage) {
  ViewerSetDpi(96, 96);
  ViewerSetViewSize(240, 320);
  OpenPages({kLetter});
  struct Case {
    int32_t x, y;
    int32_t expectX, expectY;
  };
  // The page is 816 x 1056 pixels, so the lowest positions are 240 - 816 = -576 and 320 - 1056 =
  // -736. Positive positions clamp to 0.
  const Case cases[] = {
      {50, 50, 0, 0},
      {-10000, 0, -576, 0},
      {0, -10000, 0, -736},
      {-100, -200, -100, -200},
  };
  for (const Case& c : cases) {
    ViewerScrollTo(c.x, c.y);
    EXPECT_EQ(c.expectX, Scroll().x) << c.x << "," << c.y;
    EXPECT_EQ(c.expectY, Scroll().y) << c.x << "," << c.y;
  }
}

TEST_F(GeometryTest, PageSmallerThanTheViewIsCentredWithTheOddPixelAfter) {
  OpenPages({"/MediaBox [0 0 235 310]"});
  ViewerSetViewSize(240, 320);  // 5 pixels wider, 10 taller
  // The result holds four margins, not a rectangle's corners: 2 left, 5 above, 3 right, 5 below.
  // The shifts are the left and top margins negated.
  const vz::IntRect placement = vz::ComputePagePlacement();
  EXPECT_EQ((vz::IntRect{2, 5, 3, 5}), placement);
  EXPECT_EQ(-2, g_viewer.placementShiftX);
  EXPECT_EQ(-5, g_viewer.placementShiftY);
  ViewerScrollTo(-50, -50);
  EXPECT_EQ(0, Scroll().x);
  EXPECT_EQ(0, Scroll().y);
}

TEST_F(GeometryTest, ZoomKeepsTheViewsTopLeftPoint) {
  ViewerSetViewSize(240, 320);
  OpenPages({kLetter});
  ViewerScrollTo(-100, -50);
  ViewerSetZoomPercent(200);
  // The position scales with the zoom: -100 * 200 / 100 = -200.
  EXPECT_EQ(-200, Scroll().x);
  EXPECT_EQ(-100, Scroll().y);
  ViewerSetZoomPercent(100);
  EXPECT_EQ(-100, Scroll().x);
  EXPECT_EQ(-50, Scroll().y);
  // Zooming out clamps to the smaller page.
  ViewerScrollTo(-10000, -10000);
  // At 100 percent the clamp gave -372 and -472. Their halves, -186 and -236, lie beyond the
  // smaller page's limits.
  ViewerSetZoomPercent(50);
  EXPECT_EQ(240 - 306, Scroll().x);
  EXPECT_EQ(320 - 396, Scroll().y);
}

TEST_F(GeometryTest, RotationKeepsThePlace) {
  ViewerSetDpi(96, 96);
  ViewerSetViewSize(240, 320);
  OpenPages({kLetter});
  ViewerScrollTo(-100, -200);
  // The view's top edge on the page becomes its right edge, the left edge its top.
  ViewerSetRotation(1);
  EXPECT_EQ(1, ViewerGetRotation());
  EXPECT_EQ(1056, g_viewer.pageWidthPx);
  // The top edge, 200 pixels down the page, becomes the right edge at 1056 - 200 = 856, and the
  // view's left edge lies 240 before it, at 616.
  EXPECT_EQ(-(1056 - 200 - 240), Scroll().x);
  EXPECT_EQ(-100, Scroll().y);
  // And back.
  ViewerSetRotation(0);
  EXPECT_EQ(-100, Scroll().x);
  EXPECT_EQ(-200, Scroll().y);

  // Three quarter turns at once are three clockwise steps.
  ViewerSetRotation(3);
  // The steps run from (-100, -200) through (-616, -100) and (-476, -616) to (-200, -476). None
  // touches a scroll limit, so the comparison is exact.
  const ViewerPoint atOnce = Scroll();
  ViewerSetRotation(0);
  for (int32_t turn = 1; turn <= 3; ++turn) ViewerSetRotation(turn);
  EXPECT_EQ(atOnce.x, Scroll().x);
  EXPECT_EQ(atOnce.y, Scroll().y);
  EXPECT_EQ(3, ViewerGetRotation());
  ViewerSetRotation(5);  // counted modulo 4
  EXPECT_EQ(1, ViewerGetRotation());
}

TEST_F(GeometryTest, ViewSizeDecidesTheMinimapSizeOnceAndForAll) {
  ViewerSetViewSize(0, 320);
  EXPECT_EQ(0, g_viewer.viewWidth);
  EXPECT_EQ(100, g_viewer.minimapWidth);
  // The minimap sits in the lower right corner: 240 - 100 = 140.
  ViewerSetViewSize(240, 320);
  EXPECT_EQ(100, g_viewer.minimapWidth);
  EXPECT_EQ(140, g_viewer.minimapX);
  ViewerSetViewSize(480, 640);
  EXPECT_EQ(200, g_viewer.minimapWidth);
  EXPECT_EQ(200, g_viewer.minimapHeight);
  EXPECT_EQ(280, g_viewer.minimapX);
  EXPECT_EQ(440, g_viewer.minimapY);
  // A larger view has doubled the minimap, and a smaller one does not shrink it back. Only its
  // place follows the view: 240 - 200 = 40 and 320 - 200 = 120.
  ViewerSetViewSize(240, 320);
  EXPECT_EQ(200, g_viewer.minimapWidth);
  EXPECT_EQ(40, g_viewer.minimapX);
  EXPECT_EQ(120, g_viewer.minimapY);
  ViewerSetViewSize(-1, 800);  // the rule applies, the size does not change
  EXPECT_EQ(240, g_viewer.viewWidth);
}

TEST_F(GeometryTest, ThumbnailSizeFollowsThePagesShape) {
  struct Case {
    const char* box;
    int32_t width, height;
  };
  // The longer side becomes 100 and the other is rounded to the nearest pixel: 700 * 100 / 799
  // gives 88, 612 * 100 / 792 gives 77.
  const Case cases[] = {
      {"/MediaBox [0 0 799 700]", 100, 88},
      {kLetter, 77, 100},
      {"/MediaBox [0 0 500 500]", 100, 100},
      {"/MediaBox [0 0 0 500]", 77, 100},  // an empty box is a letter page
  };
  for (const Case& c : cases) {
    OpenPages({c.box});
    vz::ComputeMinimapSize();
    EXPECT_EQ(c.width, g_viewer.thumbWidth) << c.box;
    EXPECT_EQ(c.height, g_viewer.thumbHeight) << c.box;
  }
}

TEST_F(GeometryTest, NewResolutionDropsTheCompletedImageAndRefits) {
  ViewerSetViewSize(240, 320);
  OpenPages({kLetter});
  // Installs a finished image by hand, with the rectangle it covers. The viewer owns the image
  // from then on and releases it when the resolution changes.
  auto fakeRender = [] {
    g_viewer.renderedImage = vz::New<vz::Rgb565Bitmap>();
    g_viewer.renderedImage->Create(240, 320);
    g_viewer.renderedRect = vz::IntRect{0, 0, 240, 320};
  };
  fakeRender();
  ViewerSetDpi(72, 72);  // unchanged: the image still matches
  EXPECT_NE(nullptr, g_viewer.renderedImage);
  ViewerSetDpi(96, 96);
  EXPECT_EQ(nullptr, g_viewer.renderedImage);
  EXPECT_EQ(vz::IntRect(), g_viewer.renderedRect);
  EXPECT_EQ(816, g_viewer.pageWidthPx);

  ViewerFitWidth();
  EXPECT_EQ(29, ViewerGetZoomPercent());
  ViewerScrollTo(0, -10000);
  ViewerSetDpi(192, 192);
  EXPECT_EQ(15, ViewerGetZoomPercent());  // (240 * 115200 / (192 * 612) + 8) >> 4
  // 15 percent alone would give 245, so the width is pinned while the height comes from the
  // rounded percentage.
  EXPECT_EQ(240, g_viewer.pageWidthPx);
  EXPECT_EQ(317, g_viewer.pageHeightPx);  // 792 points at 192 DPI and 15 percent
  EXPECT_GE(Scroll().y, g_viewer.scrollMinY);
}

// What was rendered moves with the page; the quick preview fills the rest.
TEST_F(GeometryTest, ScrollMovesTheRenderedPixelsOverThePreview) {
  ViewerSetViewSize(240, 320);
  OpenPages({kLetter});
  const uint16_t kRendered = 0xF800;
  const uint16_t kThumb = 0x001F;
  g_viewer.screenImage = vz::New<vz::Rgb565Bitmap>();
  g_viewer.screenImage->Create(240, 320);
  g_viewer.renderedImage = vz::New<vz::Rgb565Bitmap>();
  g_viewer.renderedImage->Create(240, 320);
  g_viewer.renderedImage->FillRect(vz::IntRect{0, 0, 240, 320}, kRendered);
  g_viewer.renderedRect = vz::IntRect{0, 0, 240, 320};
  vz::ComputeMinimapSize();
  // Centres the thumbnail in its 100-pixel square: (100 - 77) / 2 = 11.
  g_viewer.thumbX = (100 - g_viewer.thumbWidth) / 2;
  g_viewer.thumbnail = vz::New<vz::Rgb565Bitmap>();
  g_viewer.thumbnail->Create(100, 100);
  g_viewer.thumbnail->FillRect(vz::IntRect{0, 0, 100, 100}, kThumb);

  ViewerScrollTo(-10, -20);
  const vz::Rgb565Bitmap* screen = g_viewer.screenImage;
  ASSERT_NE(nullptr, screen);
  EXPECT_EQ(kRendered, screen->GetPixel(0, 0));
  // The rendered pixels moved 10 left and 20 up, so they end at column 229 and row 299. Column 230
  // and row 300 are the first ones uncovered.
  EXPECT_EQ(kRendered, screen->GetPixel(229, 299));
  EXPECT_EQ(kThumb, screen->GetPixel(230, 10));
  EXPECT_EQ(kThumb, screen->GetPixel(10, 300));

  ViewerSetQuickDraw(0);
  // Ten more pixels to the left bring the uncovered strip to column 220, which has no preview to
  // fill it now.
  ViewerScrollTo(-20, -20);
  EXPECT_EQ(kRendered, g_viewer.screenImage->GetPixel(219, 299));
  EXPECT_EQ(0xFFFF, g_viewer.screenImage->GetPixel(220, 10));  // white without a preview
}

}  // namespace
}  // namespace vz_test
