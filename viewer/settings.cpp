/*
 * Lets the host read and write single fields of the shared g_viewer state; the setters draw
 * nothing themselves, so a change takes effect when later work reads the field.
 */
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

using vz::g_viewer;

extern "C" ViewerPoint ViewerGetScrollPos(void) {
  ViewerPoint point;
  point.x = g_viewer.scrollX;
  point.y = g_viewer.scrollY;
  return point;
}

extern "C" int32_t ViewerGetRotation(void) { return g_viewer.rotation; }
extern "C" int32_t ViewerGetZoomPercent(void) { return g_viewer.zoomPercent; }
extern "C" int32_t ViewerGetZoomMode(void) { return g_viewer.zoomMode; }
extern "C" int32_t ViewerGetPageCount(void) { return g_viewer.pageCount; }
extern "C" int32_t ViewerGetCurrentPage(void) { return g_viewer.pageIndex; }
extern "C" void* ViewerGetDocument(void) { return g_viewer.document; }
extern "C" void* ViewerGetBookmarkTree(void) { return g_viewer.bookmarkTree; }

// Both flags move together: the overlay drawing tests minimapVisibleNow, while the tick and the
// getter below read minimapEnabled.
extern "C" void ViewerSetMinimapShown(int32_t shown) {
  g_viewer.minimapVisibleNow = shown;
  g_viewer.minimapEnabled = shown;
}

extern "C" int32_t ViewerIsMinimapShown(void) { return g_viewer.minimapEnabled; }
extern "C" void ViewerSetQuickDraw(int32_t enabled) { g_viewer.quickDrawEnabled = enabled; }
extern "C" void ViewerSetViewMode(int32_t mode) { g_viewer.viewMode = mode; }
extern "C" void ViewerSetShowPartial(int32_t enabled) { g_viewer.showPartial = enabled; }

extern "C" int32_t ViewerNeedsPreview(void) {
  // A duration of 0 or less counts as unknown and asks for the preview. With a threshold of 300,
  // 300 answers 0 and 301 answers 1.
  const int32_t duration = g_viewer.lastRenderDuration;
  return (duration > 0 && duration <= g_viewer.slowRenderThreshold) ? 0 : 1;
}
