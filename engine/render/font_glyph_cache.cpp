#include "engine/render/font_glyph_cache.h"

#include "engine/core/base/module_manager.h"
#include "engine/core/parser/document.h"
#include "engine/page/font.h"
#include "engine/render/glyph_cache_map.h"
#include "engine/render/render_caches.h"

namespace vz {

GlyphCache* GetFontGlyphCache(Font* font) {
  if (!font) return nullptr;
  // A document made before the render module was installed has no render
  // data of its own; its fonts share the global one.
  DocRenderData* data = font->GetDocument() ? font->GetDocument()->GetRenderData() : nullptr;
  if (!data) {
    ModuleManager* modules = GetModuleManager();
    RenderModule* render = modules ? modules->GetRenderModule() : nullptr;
    data = render ? render->GetGlobalRenderData() : nullptr;
  }
  if (!data) return nullptr;
  GlyphCacheMap& caches = data->GetGlyphCaches();
  if (font->GetFace()) return caches.GetFaceCache(font->GetFace());
  const SubstFontInfo* subst = font->GetSubstFontInfo();
  return caches.GetSubstituteCache(subst ? subst->charset : 0);
}

}  // namespace vz
