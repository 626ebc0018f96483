#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/page/page_module.h"
#include "engine/render/engine_init.h"
#include "viewer/entry_frame.h"
#include "viewer/host_allocator.h"
#include "viewer/host_font_provider.h"
#include "viewer/viewer.h"
#include "viewer/viewer_internal.h"
#include "viewer/viewer_state.h"

using vz::g_viewer;

extern "C" void ViewerInit(const HostServices* services) {
  // Start-up runs outside any frame: a failed allocation here gives null.
  vz::FrameSuspension suspension;
  // Blocks of an earlier start belong to the earlier host: release them first.
  if (g_viewer.hostServices || g_viewer.memoryManager) ViewerShutdown();

  g_viewer.hostServices = services;
  vz::FillHostAllocator(&g_viewer.hostAllocator);
  // Without a manager of its own (the host had no memory) the engine stays on
  // the default allocator.
  g_viewer.memoryManager = vz::CreateMemoryManager(&g_viewer.hostAllocator);
  if (g_viewer.memoryManager) vz::SetMemoryManager(g_viewer.memoryManager);
  vz::SetOutOfMemoryHandler(&vz::ViewerOutOfMemoryHandler);

  vz::CreateModuleManager();
  g_viewer.moduleManager = vz::GetModuleManager();
  vz::InstallStreamCodecs();
  vz::InstallDefaultModules(g_viewer.moduleManager);

  // Replaces the platform's font provider: glyphs of fonts without a font
  // program come from the host.
  g_viewer.fontProvider = vz::New<vz::HostFontProvider>();
  if (g_viewer.fontProvider && g_viewer.moduleManager) {
    if (vz::PageModule* pageModule = g_viewer.moduleManager->GetPageModule())
      pageModule->SetExternalFontProvider(g_viewer.fontProvider);
  }
}

extern "C" void ViewerShutdown(void) {
  vz::FrameSuspension suspension;
  ViewerCloseDocument();
  vz::ReleaseRenderGroup(vz::ReleaseGroup::HostObjects);
  // The modules live in the host's memory: destroyed while its allocator is
  // still current, so that the engine keeps no pointer into it.
  vz::DestroyModuleManager(g_viewer.moduleManager);
  g_viewer.moduleManager = nullptr;
  vz::SetOutOfMemoryHandler(nullptr);
  vz::SetMemoryManager(nullptr);
  // Freed through the host's allocator, so the host is forgotten only afterwards.
  vz::DestroyMemoryManager(g_viewer.memoryManager);
  g_viewer.memoryManager = nullptr;
  g_viewer.hostServices = nullptr;
}

extern "C" void ViewerSetDpi(int32_t x, int32_t y) {
  if (x <= 0 || y <= 0) return;
  vz::ReleaseRenderGroup(vz::ReleaseGroup::MainRender);
  vz::ReleaseRenderGroup(vz::ReleaseGroup::MinimapRender);
  vz::ReleaseRenderGroup(vz::ReleaseGroup::RenderedBitmap);
  if (x != g_viewer.dpiX || y != g_viewer.dpiY) {
    // The completed image is at the old scale: without this the next request
    // would find it covering the view and present it again.
    vz::ReleaseRenderGroup(vz::ReleaseGroup::RenderedImage);
  }
  // The minimap bitmap is gone; its thumbnail has to be rendered again.
  g_viewer.minimapRenderPending = 1;
  g_viewer.dpiX = x;
  g_viewer.dpiY = y;
  vz::ApplyResolutionChange();
}
