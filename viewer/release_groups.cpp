/*
 * Destroys the objects that g_viewer points to, one named group at a time, and nulls each pointer
 * as its object goes. Some groups pull others along: MainRender ends with PresentedImage, and
 * MinimapRender runs on through MinimapWork to OverlayThumbnail. The order between the remaining
 * groups is left to the caller.
 */
#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/content_parser.h"
#include "engine/page/page.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/progressive_renderer.h"
#include "engine/render/render_context.h"
#include "viewer/host_file_access.h"
#include "viewer/host_font_provider.h"
#include "viewer/rgb565_bitmap.h"
#include "viewer/viewer_internal.h"
#include "viewer/viewer_state.h"

namespace vz {
namespace {

// Takes the pointer by reference, so that the field in g_viewer itself is cleared and not a copy.
template <class T>
void DeleteField(T*& field) {
  // Cleared first, so that nothing reaches the object while it is destroyed.
  T* object = field;
  field = nullptr;
  Delete(object);
}

// Needs the module manager to be still there: once moduleManager is null, the detaching is skipped
// and the provider is simply deleted. ViewerShutdown therefore releases this group before it
// destroys the modules.
void ReleaseHostObjects() {
  if (g_viewer.fontProvider) {
    // The page module must not keep a provider that is gone.
    if (ModuleManager* modules = g_viewer.moduleManager) {
      if (PageModule* pageModule = modules->GetPageModule())
        pageModule->SetExternalFontProvider(nullptr);
    }
    DeleteField(g_viewer.fontProvider);
  }
  DeleteField(g_viewer.fileAccess);
}

}  // namespace

void ReleaseRenderGroup(ReleaseGroup group) {
  switch (group) {
    case ReleaseGroup::Parser:
      // The document and every indirect object go with the parser.
      g_viewer.document = nullptr;
      DeleteField(g_viewer.parser);
      break;
    case ReleaseGroup::Page:
      DeleteField(g_viewer.page);
      break;
    case ReleaseGroup::ContentParser:
      DeleteField(g_viewer.contentParser);
      break;
    case ReleaseGroup::MainRender:
      // An unfinished walk of the renderer still refers to the device.
      DeleteField(g_viewer.mainContext);
      DeleteField(g_viewer.mainRenderer);
      DeleteField(g_viewer.mainDevice);
      DeleteField(g_viewer.mainBitmap);
      ReleaseRenderGroup(ReleaseGroup::PresentedImage);
      break;
    case ReleaseGroup::PresentedImage:
      DeleteField(g_viewer.presentedImage);
      break;
    case ReleaseGroup::MinimapRender:
      // The same order as for MainRender: context, renderer, device, and the bitmap last.
      DeleteField(g_viewer.minimapContext);
      DeleteField(g_viewer.minimapRenderer);
      DeleteField(g_viewer.minimapDevice);
      DeleteField(g_viewer.minimapBitmap);
      ReleaseRenderGroup(ReleaseGroup::MinimapWork);
      break;
    case ReleaseGroup::MinimapWork:
      DeleteField(g_viewer.minimapWorkDevice);
      DeleteField(g_viewer.minimapWorkBitmap);
      ReleaseRenderGroup(ReleaseGroup::OverlayThumbnail);
      break;
    case ReleaseGroup::OverlayThumbnail:
      DeleteField(g_viewer.overlayThumbnail);
      break;
    case ReleaseGroup::HostObjects:
      ReleaseHostObjects();
      break;
    case ReleaseGroup::ScratchImages:
      // The loop variable is a reference to the array slot, so the slot is nulled too.
      for (Rgb565Bitmap*& image : g_viewer.scratchImages) DeleteField(image);
      break;
    case ReleaseGroup::ScreenImages:
      DeleteField(g_viewer.thumbnail);
      DeleteField(g_viewer.screenImage);
      break;
    case ReleaseGroup::RenderedImage:
      DeleteField(g_viewer.renderedImage);
      // The rectangle describes the image just deleted and must not outlive it, or that area would
      // still look rendered.
      g_viewer.renderedRect = IntRect();
      break;
    case ReleaseGroup::RenderedBitmap:
      DeleteField(g_viewer.renderedBitmap);
      // Both bands are reset together with the bitmap, so neither carries over to the next one.
      g_viewer.rowBand = IntRect();
      g_viewer.columnBand = IntRect();
      break;
    default:
      break;
  }
}

}  // namespace vz
