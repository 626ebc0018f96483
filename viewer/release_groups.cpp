#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/page.h"
#include "viewer/host_file_access.h"
#include "viewer/host_font_provider.h"
#include "viewer/rgb565_bitmap.h"
#include "viewer/viewer_internal.h"
#include "viewer/viewer_state.h"

namespace vz {
namespace {

template <class T>
void DeleteField(T*& field) {
  // Cleared first, so that nothing reaches the object while it is destroyed.
  T* object = field;
  field = nullptr;
  Delete(object);
}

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

void ReleaseRenderGroup(int32_t group) {
  switch (group) {
    case 1:
      // The document and every indirect object go with the parser.
      g_viewer.document = nullptr;
      DeleteField(g_viewer.parser);
      break;
    case 2:
      DeleteField(g_viewer.page);
      break;
    case 3:
      // The content parser is made by the time-sliced parse, which is not
      // built into this core yet; nothing sets the field.
      break;
    case 4:
      // The render context, renderer and device come with rendering; until
      // then only the bitmap exists.
      DeleteField(g_viewer.mainBitmap);
      ReleaseRenderGroup(5);
      break;
    case 5:
      DeleteField(g_viewer.presentedImage);
      break;
    case 6:
      DeleteField(g_viewer.minimapBitmap);
      ReleaseRenderGroup(7);
      break;
    case 7:
      DeleteField(g_viewer.minimapWorkBitmap);
      ReleaseRenderGroup(8);
      break;
    case 8:
      DeleteField(g_viewer.overlayThumbnail);
      break;
    case 9:
      ReleaseHostObjects();
      break;
    case 10:
      for (Rgb565Bitmap*& image : g_viewer.scratchImages) DeleteField(image);
      break;
    case 11:
      DeleteField(g_viewer.thumbnail);
      DeleteField(g_viewer.screenImage);
      break;
    case 12:
      DeleteField(g_viewer.renderedImage);
      g_viewer.renderedRect = IntRect();
      break;
    case 13:
      DeleteField(g_viewer.renderedBitmap);
      g_viewer.rowBand = IntRect();
      g_viewer.columnBand = IntRect();
      break;
    default:
      break;
  }
}

}  // namespace vz
