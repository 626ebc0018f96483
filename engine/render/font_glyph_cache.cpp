/*
 * Finds the cache a font's glyphs are kept in. Both entry points first settle which render data
 * applies, then ask it for the matching cache, so a null font or absent render data comes back as
 * null and callers have to check for it.
 */
#include "engine/render/font_glyph_cache.h"

#include "engine/core/base/module_manager.h"
#include "engine/core/parser/document.h"
#include "engine/page/font.h"
#include "engine/page/type3_font.h"
#include "engine/render/glyph_cache_map.h"
#include "engine/render/render_caches.h"

namespace vz {
namespace {

// The font's document's render data, else the module's for fonts of no document.
DocRenderData* RenderDataOf(const Font& font) {
  DocRenderData* data = font.GetDocument() ? font.GetDocument()->GetRenderData() : nullptr;
  if (data) return data;
  ModuleManager* manager = GetModuleManager();
  RenderModule* module = manager ? manager->GetRenderModule() : nullptr;
  return module ? module->GetGlobalRenderData() : nullptr;
}

}  // namespace

GlyphCache* GetFontGlyphCache(Font* font) {
  DocRenderData* data = font ? RenderDataOf(*font) : nullptr;
  if (!data) return nullptr;
  if (font->GetFace()) return data->GetGlyphCaches().GetFaceCache(font->GetFace());
  // A faceless font without substitute info shares charset 0, the same fallback BuildGlyphPath
  // passes to the external provider.
  const SubstFontInfo* subst = font->GetSubstFontInfo();
  return data->GetGlyphCaches().GetSubstituteCache(subst ? subst->charset : 0);
}

Type3GlyphCache* GetType3GlyphCache(Type3Font* font) {
  DocRenderData* data = font ? RenderDataOf(*font) : nullptr;
  return data ? data->GetType3Cache(font) : nullptr;
}

}  // namespace vz
