#include "viewer/entry_frame.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

using vz::g_viewer;

// Until documents exist there is no thumbnail to touch: the pen never lands on it.
extern "C" int32_t ViewerPenDown(int32_t x, int32_t y) {
  (void)x;
  (void)y;
  return vz::RunFramed(static_cast<int32_t>(0), []() -> int32_t { return 0; });
}

extern "C" int32_t ViewerPenMove(int32_t x, int32_t y) {
  (void)x;
  (void)y;
  return vz::RunFramed(static_cast<int32_t>(0), []() -> int32_t { return 0; });
}

extern "C" void ViewerPenUp(void) {
  vz::RunFramed([] {
    g_viewer.minimapPointerOutside = 1;
    g_viewer.minimapVisibleNow = g_viewer.minimapEnabled;
  });
}
