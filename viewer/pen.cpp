// The pen on the minimap: touching or dragging inside the thumbnail brings the
// touched point of the page to the middle of the view.

#include "viewer/entry_frame.h"
#include "viewer/viewer.h"
#include "viewer/viewer_internal.h"
#include "viewer/viewer_state.h"

using vz::g_viewer;

namespace vz {
namespace {

bool Contains(const IntRect& rect, int32_t x, int32_t y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Centres the view on the page point under (x, y), which lies in thumb.
void CentreOnThumbnailPoint(const IntRect& thumb, int32_t x, int32_t y) {
  ViewerState& v = g_viewer;
  const int64_t width = thumb.right - thumb.left;
  const int64_t height = thumb.bottom - thumb.top;
  if (width <= 0 || height <= 0) return;
  const int32_t px = Clamp32(((int64_t{v.pageWidthPx} * 16 * (x - thumb.left)) / width + 8) >> 4);
  const int32_t py = Clamp32(((int64_t{v.pageHeightPx} * 16 * (y - thumb.top)) / height + 8) >> 4);
  ScrollToInternal(Clamp32(int64_t{v.viewWidth >> 1} - px), Clamp32(int64_t{v.viewHeight >> 1} - py));
}

int32_t PenDownInternal(int32_t x, int32_t y) {
  ViewerState& v = g_viewer;
  v.minimapPointerOutside = 1;
  if (!v.minimapEnabled) return 0;
  const IntRect thumb = ThumbnailRectInView();
  if (!Contains(thumb, x, y)) {
    // The overlay hides until the pen is lifted.
    v.minimapVisibleNow = 0;
    v.minimapDragging = 0;
    return 0;
  }
  v.minimapPointerOutside = 0;
  CentreOnThumbnailPoint(thumb, x, y);
  v.minimapDragging = 1;
  return 2;
}

int32_t PenMoveInternal(int32_t x, int32_t y) {
  ViewerState& v = g_viewer;
  if (!v.minimapDragging || !v.minimapEnabled) return 0;
  v.minimapPointerOutside = 1;
  const IntRect thumb = ThumbnailRectInView();
  if (!Contains(thumb, x, y)) return 0;  // the drag stays active
  v.minimapPointerOutside = 0;
  CentreOnThumbnailPoint(thumb, x, y);
  return 2;
}

}  // namespace
}  // namespace vz

extern "C" int32_t ViewerPenDown(int32_t x, int32_t y) {
  return vz::RunFramed(static_cast<int32_t>(0), [&]() -> int32_t { return vz::PenDownInternal(x, y); });
}

extern "C" int32_t ViewerPenMove(int32_t x, int32_t y) {
  return vz::RunFramed(static_cast<int32_t>(0), [&]() -> int32_t { return vz::PenMoveInternal(x, y); });
}

extern "C" void ViewerPenUp(void) {
  vz::RunFramed([] {
    g_viewer.minimapPointerOutside = 1;
    g_viewer.minimapVisibleNow = g_viewer.minimapEnabled;
  });
}
