/*
 * Creates and destroys the render caches and image loaders through the engine's allocator, and
 * draws a whole content holder in one call. RenderContent pushes the optional clip, builds a
 * short-lived RenderContext with the holder as its layer, renders it and pops the clip.
 */
#include "engine/render/render_module.h"

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/page/content_holder.h"
#include "engine/page/image_loader.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"

namespace vz {

DocRenderData* EngineRenderModule::CreateDocRenderData() { return New<DocRenderData>(); }

void EngineRenderModule::DestroyDocRenderData(DocRenderData* data) { Delete(data); }

PageRenderCache* EngineRenderModule::CreatePageCache(Page* page) {
  return New<PageRenderCache>(page);
}

void EngineRenderModule::DestroyPageCache(PageRenderCache* cache) { Delete(cache); }

void EngineRenderModule::RenderContent(RenderDevice* device, ContentHolder* holder,
                                       PageRenderCache* cache, const Matrix& matrix,
                                       const IntRect* clip, const RenderOptions* options) {
  if (!device || !holder) return;
  // The same test guards the push here and the pop at the end, which keeps the two paired.
  if (clip) {
    device->SaveState();
    device->SetClipRect(*clip);
  }
  {
    // The block destroys the context before the device's clip is popped.
    RenderContext context;
    context.Init(holder->GetDocument(), cache, holder->GetResources(), options, 1);
    if (context.AppendLayer(holder, &matrix)) context.Render(device, nullptr);
  }
  if (clip) device->RestoreState();
}

ImageLoader* EngineRenderModule::CreateImageLoader(Document* document, PdfStream* stream) {
  OwnedNew<ImageLoader> loader(New<ImageLoader>());
  // A loader that fails is freed by its owner here; one that succeeds passes to the caller.
  if (!loader || !loader->Load(document, stream, true)) return nullptr;
  return loader.Release();
}

bool CreateRenderModule(ModuleManager* manager) {
  if (!manager) return false;
  manager->SetRenderModule(New<EngineRenderModule>());
  return true;
}

}  // namespace vz
