#include "viewer/entry_frame.h"
#include "viewer/viewer.h"
#include "viewer/viewer_internal.h"
#include "viewer/viewer_state.h"

// Until documents exist there is no page to measure, place or turn: the entry
// points run their frame and change nothing.

namespace vz {

void ComputePagePixelSize() {}
void ComputeScrollLimits() {}

}  // namespace vz

extern "C" void ViewerSetViewSize(int32_t width, int32_t height) {
  (void)width;
  (void)height;
  vz::RunFramed([] {});
}

extern "C" void ViewerScrollTo(int32_t x, int32_t y) {
  (void)x;
  (void)y;
  vz::RunFramed([] {});
}

extern "C" void ViewerSetZoomPercent(int32_t percent) {
  (void)percent;
  vz::RunFramed([] {});
}

extern "C" void ViewerFitPage(void) { vz::RunFramed([] {}); }
extern "C" void ViewerFitWidth(void) { vz::RunFramed([] {}); }
extern "C" void ViewerFitHeight(void) { vz::RunFramed([] {}); }

extern "C" void ViewerSetRotation(int32_t quarterTurns) {
  (void)quarterTurns;
  vz::RunFramed([] {});
}
