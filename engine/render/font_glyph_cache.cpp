#include "engine/render/font_glyph_cache.h"

#include "engine/page/font.h"
#include "engine/render/glyph_cache_map.h"

namespace vz {

GlyphCache* GetFontGlyphCache(Font* font) {
  if (!font) return nullptr;
  // Until the document's render data holds them, one map serves every font.
  static GlyphCacheMap caches;
  if (font->GetFace()) return caches.GetFaceCache(font->GetFace());
  const SubstFontInfo* subst = font->GetSubstFontInfo();
  return caches.GetSubstituteCache(subst ? subst->charset : 0);
}

}  // namespace vz
