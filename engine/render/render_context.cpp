/*
 * Holds the layers and settings of a render and draws the layers in the order they were appended.
 * Render and DrawLayer both end in RenderUntil, which gives each layer its own render status and
 * its own saved device state.
 */
#include "engine/render/render_context.h"

#include "engine/page/page.h"
#include "engine/render/render_device.h"
#include "engine/render/render_status.h"

namespace vz {

void RenderContext::Init(Document* document, PageRenderCache* pageCache,
                         PdfDictionary* pageResources, const RenderOptions* options, int32_t flag) {
  document_ = document;
  pageCache_ = pageCache;
  pageResources_ = pageResources;
  if (options) options_ = *options;
  flag_ = flag;
}

void RenderContext::InitForPage(Page* page, const RenderOptions* options, int32_t flag) {
  Init(page->GetDocument(), page->GetRenderCache(), page->GetPageResources(), options, flag);
}

bool RenderContext::AppendLayer(ContentHolder* holder, const Matrix* matrix) {
  return layers_.Add(RenderLayer{holder, matrix ? *matrix : Matrix()}) >= 0;
}

void RenderContext::Render(RenderDevice* device, const Matrix* matrix) {
  RenderUntil(device, nullptr, matrix);
}

bool RenderContext::RenderUntil(RenderDevice* device, const PageObject* stopObject,
                                const Matrix* matrix) {
  for (int32_t i = 0; i < layers_.GetSize(); ++i) {
    const RenderLayer& layer = layers_[i];
    Matrix layerMatrix = layer.matrix;
    // The layer's matrix applies first: if it doubles and the given one shifts by 10, x = 3 lands
    // on 16.
    if (matrix) layerMatrix.Concat(*matrix);
    device->SaveState();
    int32_t finished;
    {
      // The inner scope ends the status before the device state is restored.
      RenderStatus status(this, device, &layerMatrix, stopObject, nullptr);
      finished = RenderObjectList(&status, layer.holder);
    }
    device->RestoreState();
    // Tested after the restore, so that stopping early leaves no state saved on the device.
    if (!finished) return false;
  }
  return true;
}

void RenderContext::DrawLayer(RenderDevice* device, ContentHolder* holder, const Matrix* matrix) {
  // The layer stays in the list, so a second call on the same context draws the earlier one again
  // as well.
  if (!AppendLayer(holder, matrix)) return;
  Render(device, nullptr);
}

}  // namespace vz
