#ifndef VZ_ENGINE_RENDER_RENDER_CONTEXT_H
#define VZ_ENGINE_RENDER_RENDER_CONTEXT_H

// What a render draws: an ordered list of layers, each a content holder (a
// page or a form) with the matrix that maps it to device pixels, with the
// document, page resources, page render cache and options that apply. It
// draws itself in one go here, or resumably through a ProgressiveRenderer.

#include <cstdint>

#include "engine/core/container/typed_array.h"
#include "engine/core/geometry/matrix.h"
#include "engine/render/render_options.h"

namespace vz {

class ContentHolder;
class Document;
class Page;
class PageObject;
class PageRenderCache;
class PdfDictionary;
class RenderDevice;

struct RenderLayer {
  ContentHolder* holder;  // not owned
  Matrix matrix;          // content space to device pixels
};

class RenderContext {
 public:
  RenderContext() = default;
  ~RenderContext() = default;
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // The options are copied when given; flag is kept for the caller.
  void Init(Document* document, PageRenderCache* pageCache, PdfDictionary* pageResources,
            const RenderOptions* options, int32_t flag);
  // Document, resources and render cache from the page.
  void InitForPage(Page* page, const RenderOptions* options, int32_t flag);

  // A null matrix stores the identity. False without memory.
  bool AppendLayer(ContentHolder* holder, const Matrix* matrix);

  // Draws every layer, each followed by matrix when given.
  void Render(RenderDevice* device, const Matrix* matrix);
  // The same, ending before stopObject (which is not drawn); no layer after
  // the one that holds it is drawn. False when the stop object was reached.
  bool RenderUntil(RenderDevice* device, const PageObject* stopObject, const Matrix* matrix);
  // AppendLayer then Render: a soft mask's group or a pattern cell.
  void DrawLayer(RenderDevice* device, ContentHolder* holder, const Matrix* matrix);

  int32_t CountLayers() const { return layers_.GetSize(); }
  const RenderLayer& GetLayer(int32_t index) const { return layers_[index]; }
  Document* GetDocument() const { return document_; }
  PdfDictionary* GetPageResources() const { return pageResources_; }
  PageRenderCache* GetPageCache() const { return pageCache_; }
  const RenderOptions& GetOptions() const { return options_; }
  int32_t GetFlag() const { return flag_; }

 private:
  TypedArray<RenderLayer> layers_;
  Document* document_ = nullptr;
  PdfDictionary* pageResources_ = nullptr;
  PageRenderCache* pageCache_ = nullptr;
  RenderOptions options_;
  int32_t flag_ = 0;
};

}  // namespace vz

#endif
