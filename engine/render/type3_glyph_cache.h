#ifndef VZ_ENGINE_RENDER_TYPE3_GLYPH_CACHE_H
#define VZ_ENGINE_RENDER_TYPE3_GLYPH_CACHE_H

// Masks of the image glyphs of one Type 3 font, per glyph matrix (to
// 1/10000) and code, within the shared glyph memory budget. Glyphs drawn
// without rotation are stretched so that tops and bottoms that differ by less
// than 0.8 pixel land on the same row: a line of text keeps a straight edge.

#include <cstdint>

#include "engine/render/glyph_size_cache.h"
#include "engine/render/glyph_size_cache_table.h"

namespace vz {

class GlyphBitmap;
class GlyphMemoryBudget;
class Matrix;
class Type3Font;

// Device rows seen so far, at most 16.
class Type3SnapList {
 public:
  static constexpr int32_t kCapacity = 16;

  // The stored row nearest v when one lies within 0.8; else v rounded, which
  // is stored while there is room.
  int32_t Snap(float v);
  int32_t GetCount() const { return count_; }

 private:
  int32_t rows_[kCapacity] = {};
  int32_t count_ = 0;
};

class Type3SizeCache : public GlyphSizeCache {
 public:
  Type3SizeCache(GlyphSizeCacheOwner* owner, ByteStringView key) : GlyphSizeCache(owner, key) {}

  Type3SnapList& GetTops() { return tops_; }
  Type3SnapList& GetBottoms() { return bottoms_; }

 private:
  Type3SnapList tops_;
  Type3SnapList bottoms_;
};

class Type3GlyphCache final : public GlyphSizeCacheOwner {
 public:
  // A null budget shares DefaultGlyphMemoryBudget.
  explicit Type3GlyphCache(Type3Font* font, GlyphMemoryBudget* budget = nullptr);
  Type3GlyphCache(const Type3GlyphCache&) = delete;
  Type3GlyphCache& operator=(const Type3GlyphCache&) = delete;

  Type3Font* GetFont() const { return font_; }
  GlyphMemoryBudget* GetBudget() const { return sizes_.GetBudget(); }

  // The mask of the code's image glyph under the glyph matrix (glyph space
  // to device pixels, y down; translation ignored), owned by the cache and
  // valid until the next BeginDrawing of its budget; null for a glyph that is
  // no image, or a matrix that makes no mask.
  GlyphBitmap* LoadGlyph(uint32_t code, const Matrix& glyphMatrix);
  // A new mask of the glyph, snapping its rows in the size cache's lists.
  GlyphBitmap* RenderGlyph(Type3SizeCache& sizeCache, uint32_t code, const Matrix& glyphMatrix);

  int32_t GetSizeCacheCount() const { return sizes_.GetCount(); }
  void ReleaseSizeCache(GlyphSizeCache* sizeCache) override;

 private:
  Type3Font* font_;
  GlyphSizeCacheTable<Type3SizeCache> sizes_;
};

}  // namespace vz

#endif
