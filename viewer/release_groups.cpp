#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "viewer/host_font_provider.h"
#include "viewer/viewer_internal.h"
#include "viewer/viewer_state.h"

namespace vz {
namespace {

void ReleaseHostObjects() {
  if (g_viewer.fontProvider) {
    // The page module must not keep a provider that is gone.
    if (ModuleManager* modules = g_viewer.moduleManager) {
      if (PageModule* pageModule = modules->GetPageModule())
        pageModule->SetExternalFontProvider(nullptr);
    }
    Delete(g_viewer.fontProvider);
    g_viewer.fontProvider = nullptr;
  }
  // The host's file access is released here once documents are opened.
}

}  // namespace

// Until documents exist the document, page, render and image groups hold
// nothing; their objects are released here as they are added.
void ReleaseRenderGroup(int32_t group) {
  switch (group) {
    case 9:
      ReleaseHostObjects();
      break;
    default:
      break;
  }
}

}  // namespace vz
