// Settings, getters and setters.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/pdf_fixture.h"
#include "tests/viewer/viewer_fixture.h"

namespace vz_test {
namespace {

using vz::g_viewer;

using SettingsTest = ViewerTest;

// A last duration from 1 to 500 counts as quick, with both ends included. Zero and negative
// durations ask for a preview just as 501 does.
TEST_F(SettingsTest, NeedsPreviewUnlessTheLastRenderWasQuick) {
  struct Case {
    int32_t duration;
    int32_t needsPreview;
  };
  const Case cases[] = {{0, 1}, {1, 0}, {500, 0}, {501, 1}, {-5, 1}};
  for (const Case& c : cases) {
    g_viewer.lastRenderDuration = c.duration;
    EXPECT_EQ(c.needsPreview, ViewerNeedsPreview()) << c.duration;
  }
}

TEST_F(SettingsTest, MinimapShownSetsBothFlagsAndPenUpRestoresTheOverlay) {
  ViewerSetMinimapShown(0);
  EXPECT_EQ(0, ViewerIsMinimapShown());
  EXPECT_EQ(0, g_viewer.minimapVisibleNow);
  ViewerSetMinimapShown(1);
  EXPECT_EQ(1, ViewerIsMinimapShown());
  EXPECT_EQ(1, g_viewer.minimapVisibleNow);

  // Both flags are cleared by hand, so the values checked below can come from nothing but
  // ViewerPenUp, without a pen press before it.
  g_viewer.minimapVisibleNow = 0;
  g_viewer.minimapPointerOutside = 0;
  ViewerPenUp();
  EXPECT_EQ(1, g_viewer.minimapVisibleNow);
  EXPECT_EQ(1, g_viewer.minimapPointerOutside);
}

// What a fresh core shows: the first page at its size in points (100 percent
// at 72 dots per inch), upright, scrolled to its corner, with the minimap on.
TEST_F(SettingsTest, AFreshCoreShowsTheFirstPageAtItsSizeInPoints) {
  // The second page has a different size, so the pixel size checked below also proves which page
  // is shown.
  const std::string path =
      WriteTempFile("settings.pdf", MakePdf({"/MediaBox [0 0 300 500]", "/MediaBox [0 0 10 10]"}));
  ASSERT_TRUE(host->OpenFile(path));
  ASSERT_EQ(ViewerOpenOk, ViewerOpenDocument(nullptr, 0));
  ViewerGotoPage(0);
  EXPECT_EQ(2, ViewerGetPageCount());
  EXPECT_EQ(0, ViewerGetCurrentPage());
  EXPECT_EQ(100, ViewerGetZoomPercent());
  EXPECT_EQ(ZoomModePercent, ViewerGetZoomMode());
  EXPECT_EQ(0, ViewerGetRotation());
  // The test itself sets no zoom, DPI or view size. At 100 percent and 72 dots per inch one point
  // is one pixel, so the 300 x 500 box gives 300 x 500 pixels.
  EXPECT_EQ(300, g_viewer.pageWidthPx);
  EXPECT_EQ(500, g_viewer.pageHeightPx);
  EXPECT_EQ(0, ViewerGetScrollPos().x);
  EXPECT_EQ(0, ViewerGetScrollPos().y);
  EXPECT_EQ(1, ViewerIsMinimapShown());
  EXPECT_TRUE(host->errors.empty());
}

}  // namespace
}  // namespace vz_test
