// The gap around a small page, the minimap overlay and the pen on the minimap.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "tests/support/pdf_fixture.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/rgb565_bitmap.h"
#include "viewer/viewer_internal.h"

namespace vz_test {
namespace {

using vz::g_viewer;

// The fixture opens a one-page PDF in the viewer core and lets the tests draw into a white image
// they own, so each changed pixel comes from the call under test. OpenPage comes first, because
// GiveMinimap and WhiteView take their sizes from the g_viewer fields it fills in.
class ScreenImagesTest : public ViewerTest {
 protected:
  // The function returns void because the ASSERT macros leave it with a plain return. The
  // thumbnail offsets are set here by hand to centre it in the minimap box: for a 77 x 100
  // thumbnail in a 100 x 100 box, thumbX is 23 / 2 = 11 and thumbY is 0.
  void OpenPage(const char* box, int32_t viewWidth, int32_t viewHeight) {
    const std::string path = WriteTempFile("screen_images.pdf", MakePdf({box}));
    ASSERT_TRUE(host->OpenFile(path));
    ASSERT_EQ(ViewerOpenOk, ViewerOpenDocument(nullptr, 0));
    ViewerSetViewSize(viewWidth, viewHeight);
    ViewerGotoPage(0);
    ASSERT_NE(nullptr, g_viewer.page);
    vz::ComputeMinimapSize();
    g_viewer.thumbX = (g_viewer.minimapWidth - g_viewer.thumbWidth) / 2;
    g_viewer.thumbY = (g_viewer.minimapHeight - g_viewer.thumbHeight) / 2;
  }
  // A minimap bitmap of one colour, as a finished minimap render leaves it.
  void GiveMinimap(uint32_t argb) {
    g_viewer.minimapBitmap = vz::New<vz::Bitmap>();
    ASSERT_TRUE(g_viewer.minimapBitmap->Create(g_viewer.minimapWidth, g_viewer.minimapHeight,
                                               vz::BitmapFormat::Argb));
    for (int y = 0; y < g_viewer.minimapHeight; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(g_viewer.minimapBitmap->GetScanline(y));
      for (int x = 0; x < g_viewer.minimapWidth; ++x) row[x] = argb;
    }
  }
  // The fixture keeps ownership: the pointer returned is good until the next WhiteView call or
  // TearDown.
  vz::Rgb565Bitmap* WhiteView() {
    image_.Reset(vz::NewRgb565Image(g_viewer.viewWidth, g_viewer.viewHeight, 0xFF));
    return image_.Get();
  }
  void TearDown() override {
    // The fixture's members are destroyed after TearDown, so without this reset image_ would still
    // hold its image while the base class tears down.
    image_.Reset(nullptr);
    ViewerTest::TearDown();
  }
  vz::OwnedImage image_;
};

TEST_F(ScreenImagesTest, GapSurroundsASmallPageAndLeavesThePage) {
  OpenPage("/MediaBox [0 0 100 50]", 240, 320);  // 72 DPI: 100 x 50 pixels
  vz::Rgb565Bitmap* image = WhiteView();
  vz::PaintPageGap(image);
  // The page is centred: (240 - 100) / 2 = 70 and (320 - 50) / 2 = 135, so it covers columns 70 to
  // 169 and rows 135 to 184.
  const vz::IntRect p = vz::ComputePagePlacement();
  ASSERT_EQ(70, p.left);
  ASSERT_EQ(135, p.top);
  struct Probe {
    int32_t x, y;
    uint16_t colour;
  };
  // Each side of the page is probed at the first gap pixel beyond it (69, 170, 134, 185), which
  // catches a gap that is off by one. The two opposite corner pixels of the page must still be
  // white.
  const Probe probes[] = {
      {0, 0, 0x9CB3},     {239, 319, 0x9CB3}, {69, 150, 0x9CB3}, {170, 150, 0x9CB3},
      {100, 134, 0x9CB3}, {100, 185, 0x9CB3}, {70, 135, 0xFFFF}, {169, 184, 0xFFFF},
  };
  for (const Probe& probe : probes)
    EXPECT_EQ(probe.colour, image->GetPixel(probe.x, probe.y)) << probe.x << "," << probe.y;
}

TEST_F(ScreenImagesTest, OverlayFramesTheVisiblePartWithThreeRings) {
  OpenPage("/MediaBox [0 0 1000 1000]", 240, 320);  // larger than the view
  GiveMinimap(0xFF00FF00);
  vz::Rgb565Bitmap* image = WhiteView();
  vz::DrawMinimapOverlay(image);
  EXPECT_EQ(nullptr, g_viewer.overlayThumbnail);  // released after drawing
  const vz::IntRect thumb = vz::ThumbnailRectInView();
  // The view shows the top-left 240 x 320 of 1000 x 1000: the frame is 24 x 32
  // thumbnail pixels at the thumbnail's corner.
  EXPECT_EQ(0x0000, image->GetPixel(thumb.left, thumb.top));
  // From the edge inwards the frame is black, blue, black, one pixel each, and the minimap shows
  // from the fourth pixel on.
  EXPECT_EQ(0x001F, image->GetPixel(thumb.left + 1, thumb.top + 5));
  EXPECT_EQ(0x0000, image->GetPixel(thumb.left + 2, thumb.top + 5));
  EXPECT_EQ(0x07E0, image->GetPixel(thumb.left + 3, thumb.top + 5));  // minimap green
  // The frame covers columns 0 to 23 and rows 0 to 31, so its blue ring on the far sides is at
  // column 22 and row 30. Column 30 lies beyond the frame and shows plain minimap.
  EXPECT_EQ(0x001F, image->GetPixel(thumb.left + 22, thumb.top + 5));
  EXPECT_EQ(0x001F, image->GetPixel(thumb.left + 5, thumb.top + 30));
  EXPECT_EQ(0x07E0, image->GetPixel(thumb.left + 30, thumb.top + 5));
  EXPECT_EQ(0x0000, image->GetPixel(thumb.right - 1, thumb.bottom - 1));  // thumbnail ring
  EXPECT_EQ(0xFFFF, image->GetPixel(0, 0));  // outside the minimap

  g_viewer.minimapPointerOutside = 0;  // the pen is on the thumbnail
  vz::DrawMinimapOverlay(image);
  // With the pen on the thumbnail the middle ring turns from blue to yellow.
  EXPECT_EQ(0xFFE0, image->GetPixel(thumb.left + 1, thumb.top + 5));
}

TEST_F(ScreenImagesTest, OverlayIsLeftOutWhereItHasNothingToShow) {
  struct Case {
    const char* what;
    const char* box;
    int32_t zoomMode;
    bool minimap;
  };
  // Each case has one reason for drawing nothing. The last page is larger than the view, so there
  // it is the absent minimap bitmap that counts.
  const Case cases[] = {
      {"fit page", "/MediaBox [0 0 1000 1000]", ZoomModeFitPage, true},
      {"page inside the view", "/MediaBox [0 0 100 100]", ZoomModePercent, true},
      {"no minimap yet", "/MediaBox [0 0 1000 1000]", ZoomModePercent, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPage(c.box, 240, 320);
    if (c.minimap) GiveMinimap(0xFF00FF00);
    // The mode is set in both branches, so a case doesn't depend on what the one before it left
    // behind.
    if (c.zoomMode == ZoomModeFitPage) {
      ViewerFitPage();
    } else {
      ViewerSetZoomPercent(100);
    }
    vz::Rgb565Bitmap* image = WhiteView();
    vz::DrawMinimapOverlay(image);
    for (int32_t y = 0; y < image->GetHeight(); ++y)
      for (int32_t x = 0; x < image->GetWidth(); ++x)
        ASSERT_EQ(0xFFFF, image->GetPixel(x, y)) << x << "," << y;
    ViewerCloseDocument();
  }
}

// There is nothing to compare: the test passes when both calls return. Each side is zeroed in turn
// while the other stays at 400, larger than either side of the view.
TEST_F(ScreenImagesTest, OverlayOfAPageOfNoPixelsDividesByNothing) {
  OpenPage("/MediaBox [0 0 1000 1000]", 240, 320);
  GiveMinimap(0xFF00FF00);
  g_viewer.pageWidthPx = 0;
  g_viewer.pageHeightPx = 400;
  vz::DrawMinimapOverlay(WhiteView());
  g_viewer.pageWidthPx = 400;
  g_viewer.pageHeightPx = 0;
  vz::DrawMinimapOverlay(WhiteView());
}

TEST_F(ScreenImagesTest, PenOnTheThumbnailCentresTheTouchedPoint) {
  OpenPage("/MediaBox [0 0 1000 1000]", 240, 320);
  const vz::IntRect thumb = vz::ThumbnailRectInView();
  const int32_t middleX = (thumb.left + thumb.right) / 2;
  const int32_t middleY = (thumb.top + thumb.bottom) / 2;
  EXPECT_EQ(2, ViewerPenDown(middleX, middleY));
  EXPECT_EQ(0, g_viewer.minimapPointerOutside);
  // The middle of the thumbnail stands for page point (500, 500). Scroll is the view's centre
  // minus that point, 120 - 500 = -380 across and 160 - 500 = -340 down.
  EXPECT_EQ(120 - 500, ViewerGetScrollPos().x);
  EXPECT_EQ(160 - 500, ViewerGetScrollPos().y);

  // A drag follows inside the thumbnail and pauses outside it.
  EXPECT_EQ(2, ViewerPenMove(thumb.left, thumb.top));
  // Centring the page's corner would need a scroll of 120, which would pull the page away from the
  // view's edge.
  EXPECT_EQ(0, ViewerGetScrollPos().x);  // clamped at the page's corner
  // Leaving the thumbnail marks the pointer as outside but keeps the drag alive, so
  // minimapDragging is still 1 until the pen is lifted.
  EXPECT_EQ(0, ViewerPenMove(thumb.left - 5, thumb.top));
  EXPECT_EQ(1, g_viewer.minimapPointerOutside);
  EXPECT_EQ(1, g_viewer.minimapDragging);
  ViewerPenUp();

  // Outside the thumbnail the overlay hides until the pen is lifted.
  EXPECT_EQ(0, ViewerPenDown(5, 5));
  EXPECT_EQ(0, g_viewer.minimapVisibleNow);
  EXPECT_EQ(0, ViewerPenMove(middleX, middleY));  // no drag began
  ViewerPenUp();
  EXPECT_EQ(1, g_viewer.minimapVisibleNow);
}

TEST_F(ScreenImagesTest, ThumbnailRectangleTurnsWithTheView) {
  OpenPage("/MediaBox [0 0 612 792]", 240, 320);  // thumbnail 77 x 100 in a 100 x 100 box
  struct Case {
    int32_t rotation;
    vz::IntRect rect;
  };
  const int32_t mx = g_viewer.minimapX, my = g_viewer.minimapY;
  const Case cases[] = {
      {0, {mx + 11, my, mx + 88, my + 100}},
      {1, {mx, my + 11, mx + 100, my + 88}},
      {2, {mx + 12, my, mx + 89, my + 100}},
      {3, {mx, my + 12, mx + 100, my + 89}},
  };
  // Rotation is written straight into g_viewer, so the minimap's position stays as read above. The
  // centring remainder is uneven, 11 on one side and 100 - 77 - 11 = 12 on the other, which is how
  // the half turn is told from the upright view.
  for (const Case& c : cases) {
    g_viewer.rotation = c.rotation;
    EXPECT_EQ(c.rect, vz::ThumbnailRectInView()) << "rotation " << c.rotation;
  }
}

}  // namespace
}  // namespace vz_test
