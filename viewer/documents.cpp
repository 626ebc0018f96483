#include "engine/core/base/memory.h"
#include "viewer/entry_frame.h"
#include "viewer/viewer.h"
#include "viewer/viewer_internal.h"
#include "viewer/viewer_state.h"

using vz::g_viewer;

// Until documents exist no file is ever accepted: the result is "not a PDF file".
extern "C" int32_t ViewerOpenDocument(const char* password, int32_t length) {
  (void)password;
  (void)length;
  return vz::RunFramed(static_cast<int32_t>(-1), []() -> int32_t {
    ViewerCloseDocument();
    return 2;
  });
}

extern "C" void ViewerCloseDocument(void) {
  // Content parser before page before parser.
  static const int32_t kGroups[] = {3, 4, 6, 2, 1, 10, 11, 12, 13};
  for (int32_t group : kGroups) vz::ReleaseRenderGroup(group);
  vz::Free(g_viewer.bookmarkTree);
  g_viewer.bookmarkTree = nullptr;
  g_viewer.document = nullptr;

  g_viewer.dirtyRect = vz::IntRect();
  g_viewer.pageIndex = 0;
  g_viewer.pageWidthPt = 0;
  g_viewer.pageHeightPt = 0;
  g_viewer.pageCount = 0;
  g_viewer.scrollX = 0;
  g_viewer.scrollY = 0;
  g_viewer.rotation = 0;
  g_viewer.fullRenderRequested = 0;
  g_viewer.renderStart = 0;
  g_viewer.lastRenderDuration = 0;
  g_viewer.minimapRenderPending = 1;
  g_viewer.progressiveShowInterval = vz::kDefaultProgressiveShowInterval;
}

extern "C" void ViewerGotoPage(int32_t index) {
  (void)index;
  vz::RunFramed([] {
    g_viewer.showPartial = 1;
    g_viewer.minimapRenderPending = 1;
    if (!g_viewer.document) return;
    // Loading the page comes with documents.
  });
}
