/*
 * Finds or makes the glyph cache for a face or a charset. A new cache is returned after its map
 * has accepted it; if the insertion fails it is deleted, so no caller holds a cache without an
 * owner.
 */
#include "engine/render/glyph_cache_map.h"

#include "engine/core/base/memory.h"
#include "engine/render/glyph_cache.h"

namespace vz {
namespace {

void DeleteAll(TypedPtrMap<GlyphCache>& map) {
  Position position = map.GetStartPosition();
  uint32_t key = 0;
  GlyphCache* cache = nullptr;
  while (map.GetNextAssoc(position, key, cache)) Delete(cache);
  map.RemoveAll();
}

}  // namespace

GlyphCacheMap::~GlyphCacheMap() {
  DeleteAll(faces_);
  DeleteAll(substitutes_);
}

GlyphCache* GlyphCacheMap::GetFaceCache(FT_Face face) {
  if (!face) return nullptr;
  // The key is the face pointer's low 32 bits; two faces that share them take
  // the next free keys.
  uint32_t key = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(face));
  // If two faces both start at key 0x1000, the second lands on 0x1001. Stopping at the first free
  // key is sound because entries leave the map all together, in the destructor, so no gap can open
  // in a chain.
  for (;; ++key) {
    GlyphCache* cache = faces_.GetValue(key);
    if (!cache) break;
    if (cache->GetFace() == face) return cache;
  }
  GlyphCache* made = New<GlyphCache>(face);
  if (made && !faces_.SetAt(key, made)) {
    Delete(made);
    made = nullptr;
  }
  return made;
}

GlyphCache* GlyphCacheMap::GetSubstituteCache(int32_t charset) {
  const uint32_t key = static_cast<uint32_t>(charset);
  GlyphCache* cache = substitutes_.GetValue(key);
  if (cache) return cache;
  cache = New<GlyphCache>(nullptr);
  if (cache && !substitutes_.SetAt(key, cache)) {
    Delete(cache);
    cache = nullptr;
  }
  return cache;
}

}  // namespace vz
