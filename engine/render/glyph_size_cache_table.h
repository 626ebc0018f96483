#ifndef VZ_ENGINE_RENDER_GLYPH_SIZE_CACHE_TABLE_H
#define VZ_ENGINE_RENDER_GLYPH_SIZE_CACHE_TABLE_H

// The size caches of one glyph cache by key text, kept within a memory
// budget: the lookup that font glyphs and Type 3 image glyphs share. Owns the
// size caches.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/base/byte_string.h"
#include "engine/core/base/memory.h"
#include "engine/core/container/string_map.h"
#include "engine/render/glyph_bitmap.h"
#include "engine/render/glyph_memory_budget.h"
#include "engine/render/glyph_size_cache.h"

namespace vz {

template <typename SizeCache>
class GlyphSizeCacheTable {
 public:
  // owner is what the budget hands a size cache back to for release; it calls
  // Release.
  GlyphSizeCacheTable(GlyphSizeCacheOwner* owner, GlyphMemoryBudget* budget)
      : owner_(owner), budget_(budget), sizes_(10) {}
  ~GlyphSizeCacheTable() {
    Position position = sizes_.GetStartPosition();
    ByteStringView key;
    SizeCache* sizeCache = nullptr;
    while (sizes_.GetNextAssoc(position, key, sizeCache)) {
      budget_->Remove(sizeCache);
      Delete(sizeCache);
    }
    sizes_.RemoveAll();
  }
  GlyphSizeCacheTable(const GlyphSizeCacheTable&) = delete;
  GlyphSizeCacheTable& operator=(const GlyphSizeCacheTable&) = delete;

  GlyphMemoryBudget* GetBudget() const { return budget_; }
  int32_t GetCount() const { return sizes_.GetCount(); }

  // The size cache of the key, found or made, and marked used by the current
  // drawing; null without memory.
  SizeCache* Find(ByteStringView key) {
    SizeCache* sizeCache = sizes_.GetValue(key);
    if (!sizeCache) {
      std::unique_ptr<SizeCache, EngineDeleter> made(New<SizeCache>(owner_, key));
      if (!made || !made->Init() || !sizes_.SetAt(key, made.get())) return nullptr;
      budget_->Add(made.get());
      sizeCache = made.release();
    }
    budget_->Touch(sizeCache);
    return sizeCache;
  }

  // The mask of id in the size cache; at the first ask, the one render()
  // makes, stored even when null (a glyph that cannot be rendered is not tried
  // again). A failure for want of memory is not remembered.
  template <typename Render>
  GlyphBitmap* LoadMask(SizeCache* sizeCache, uint32_t id, Render&& render) {
    GlyphBitmap* cached = nullptr;
    if (sizeCache->Lookup(id, cached)) return cached;
    const uint32_t failures = MemExhaustionCount();
    std::unique_ptr<GlyphBitmap, EngineDeleter> mask(render());
    if (MemExhaustionCount() != failures) return nullptr;
    size_t added = 0;
    if (!sizeCache->Store(id, mask.get(), added)) return nullptr;
    budget_->Charge(added);
    budget_->ReleaseOverLimit();
    return mask.release();
  }

  // Frees one size cache and its masks.
  void Release(GlyphSizeCache* sizeCache) {
    SizeCache* own = static_cast<SizeCache*>(sizeCache);
    sizes_.RemoveKey(own->GetKey());
    budget_->Remove(own);
    Delete(own);
  }

 private:
  GlyphSizeCacheOwner* owner_;
  GlyphMemoryBudget* budget_;
  TypedStringMap<SizeCache> sizes_;
};

}  // namespace vz

#endif
