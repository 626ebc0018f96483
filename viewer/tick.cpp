#include "viewer/entry_frame.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

using vz::g_viewer;

extern "C" int32_t ViewerTick(uint32_t budgetMs) {
  (void)budgetMs;
  return vz::RunFramed(static_cast<int32_t>(0), []() -> int32_t {
    if (g_viewer.viewMode != ViewModeDocument) return 0;
    if (!g_viewer.page || !g_viewer.document) return 0;
    // Parse and render slices come with pages; until then nothing changes.
    return 0;
  });
}

extern "C" int32_t ViewerGetScreenImage(const ViewerRect* dirty, const uint16_t** pixels,
                                        int32_t* width, int32_t* height, int32_t allowPreview) {
  (void)pixels;
  (void)width;
  (void)height;
  return vz::RunFramed(static_cast<int32_t>(0), [&]() -> int32_t {
    g_viewer.dirtyRect = vz::IntRect();
    if (dirty) {
      g_viewer.dirtyRect.left = dirty->left;
      g_viewer.dirtyRect.top = dirty->top;
      g_viewer.dirtyRect.right = dirty->right;
      g_viewer.dirtyRect.bottom = dirty->bottom;
    }
    g_viewer.fullRenderRequested = 1;
    const HostServices* host = g_viewer.hostServices;
    const uint32_t now = (host && host->tickCount) ? host->tickCount(host->userData) : 0;
    g_viewer.renderStart = now;
    g_viewer.presentTick = now;
    if (!g_viewer.screenImage || !allowPreview) return 0;
    // Handing out the screen image comes with screen images; until then there is none.
    return 0;
  });
}
