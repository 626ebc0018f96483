// Settings, getters and setters.

#include <gtest/gtest.h>

#include "tests/viewer/viewer_fixture.h"

namespace vz_test {
namespace {

using vz::g_viewer;

TEST(ViewerSettings, DefaultsOfAFreshState) {
  const vz::ViewerState state;
  EXPECT_EQ(1, state.quickDrawEnabled);
  EXPECT_EQ(72, state.dpiX);
  EXPECT_EQ(72, state.dpiY);
  EXPECT_EQ(100, state.zoomPercent);
  EXPECT_EQ(1, state.minimapRenderPending);
  EXPECT_EQ(0x9CB3, state.gapColor565);
  EXPECT_EQ(1, state.minimapVisibleNow);
  EXPECT_EQ(1, state.minimapEnabled);
  EXPECT_EQ(0xFF245DDBu, state.minimapBackground);
  EXPECT_EQ(100, state.minimapWidth);
  EXPECT_EQ(100, state.minimapHeight);
  EXPECT_EQ(300, state.progressiveShowInterval);
  EXPECT_EQ(500, state.slowRenderThreshold);
  EXPECT_EQ(ViewModeDocument, state.viewMode);
  EXPECT_EQ(1, state.minimapPointerOutside);
  EXPECT_EQ(ZoomModePercent, state.zoomMode);
  EXPECT_EQ(nullptr, state.hostServices);
  EXPECT_EQ(0, state.frameDepth);
}

using SettingsTest = ViewerTest;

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

  g_viewer.minimapVisibleNow = 0;
  g_viewer.minimapPointerOutside = 0;
  ViewerPenUp();
  EXPECT_EQ(1, g_viewer.minimapVisibleNow);
  EXPECT_EQ(1, g_viewer.minimapPointerOutside);
}

TEST_F(SettingsTest, GettersReadTheirOwnFields) {
  g_viewer.scrollX = -12;
  g_viewer.scrollY = -34;
  g_viewer.rotation = 3;
  g_viewer.zoomPercent = 250;
  g_viewer.zoomMode = ZoomModeFitHeight;
  g_viewer.pageCount = 7;
  g_viewer.pageIndex = 4;
  const ViewerPoint scroll = ViewerGetScrollPos();
  EXPECT_EQ(-12, scroll.x);
  EXPECT_EQ(-34, scroll.y);
  EXPECT_EQ(3, ViewerGetRotation());
  EXPECT_EQ(250, ViewerGetZoomPercent());
  EXPECT_EQ(ZoomModeFitHeight, ViewerGetZoomMode());
  EXPECT_EQ(7, ViewerGetPageCount());
  EXPECT_EQ(4, ViewerGetCurrentPage());

  ViewerSetQuickDraw(0);
  ViewerSetViewMode(ViewModeHistory);
  ViewerSetShowPartial(1);
  EXPECT_EQ(0, g_viewer.quickDrawEnabled);
  EXPECT_EQ(ViewModeHistory, g_viewer.viewMode);
  EXPECT_EQ(1, g_viewer.showPartial);
  g_viewer.pageCount = 0;
  g_viewer.pageIndex = 0;
}

}  // namespace
}  // namespace vz_test
