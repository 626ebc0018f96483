#ifndef VZ_ENGINE_RENDER_RENDER_MODULE_H
#define VZ_ENGINE_RENDER_RENDER_MODULE_H

// The engine's render module: it makes and destroys the per-document and
// per-page render caches for the document and the page, renders a content
// holder in one go, and keeps the render data of fonts that belong to no
// document.

#include "engine/core/base/module_manager.h"
#include "engine/render/render_caches.h"

namespace vz {

class EngineRenderModule : public RenderModule {
 public:
  EngineRenderModule() = default;
  ~EngineRenderModule() override = default;

  int IsAvailable() override { return 1; }
  // Null without memory.
  DocRenderData* CreateDocRenderData() override;
  // Null is ignored.
  void DestroyDocRenderData(DocRenderData* data) override;
  DocRenderData* GetGlobalRenderData() override { return &globalData_; }
  PageRenderCache* CreatePageCache(Page* page) override;
  void DestroyPageCache(PageRenderCache* cache) override;
  // Draws the holder through matrix, inside clip when one is given; the
  // device's clip is as it was afterwards.
  void RenderContent(RenderDevice* device, ContentHolder* holder, PageRenderCache* cache,
                     const Matrix& matrix, const IntRect* clip,
                     const RenderOptions* options) override;
  // A loader of the image stream with its masks, or null when it does not
  // load as an image.
  ImageLoader* CreateImageLoader(Document* document, PdfStream* stream) override;

 private:
  DocRenderData globalData_;
};

// Replaces the manager's render module by a new engine render
// module (the slot is left null when memory runs out). False without a manager.
bool CreateRenderModule(ModuleManager* manager);

}  // namespace vz

#endif
