#ifndef VZ_ENGINE_RENDER_GLYPH_CACHE_MAP_H
#define VZ_ENGINE_RENDER_GLYPH_CACHE_MAP_H

// The glyph caches of one document's render data: one per face, and one per
// charset for fonts without a face (the external provider draws by charset and
// character alone, so such fonts share their masks). Owns the caches.

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/container/ptr_map.h"

namespace vz {

class GlyphCache;

class GlyphCacheMap {
 public:
  GlyphCacheMap() : faces_(10), substitutes_(10) {}
  ~GlyphCacheMap();
  GlyphCacheMap(const GlyphCacheMap&) = delete;
  GlyphCacheMap& operator=(const GlyphCacheMap&) = delete;

  // Found or made; null without memory (asked again next time).
  GlyphCache* GetFaceCache(FT_Face face);
  GlyphCache* GetSubstituteCache(int32_t charset);

  int32_t GetCount() const { return faces_.GetCount() + substitutes_.GetCount(); }

 private:
  TypedPtrMap<GlyphCache> faces_;
  TypedPtrMap<GlyphCache> substitutes_;
};

}  // namespace vz

#endif
