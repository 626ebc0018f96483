#ifndef VZ_ENGINE_RENDER_GLYPH_CACHE_H
#define VZ_ENGINE_RENDER_GLYPH_CACHE_H

// The masks and outlines of one face (or, without a face, of the external
// provider for one charset), kept for the document's life within a memory
// budget. A mask is made once per glyph, transform (to 1/10000), width and
// anti-alias mode; an outline once per glyph, in em units, for every size.

#include <cstddef>
#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/base/byte_string.h"
#include "engine/core/container/ptr_map.h"
#include "engine/render/glyph_size_cache.h"
#include "engine/render/glyph_size_cache_table.h"

namespace vz {

class Font;
class GlyphBitmap;
class GlyphMemoryBudget;
class Matrix;
class PathData;

class GlyphCache final : public GlyphSizeCacheOwner {
 public:
  // A null face makes the cache of fonts without one; a null budget shares
  // DefaultGlyphMemoryBudget.
  explicit GlyphCache(FT_Face face, GlyphMemoryBudget* budget = nullptr);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  FT_Face GetFace() const { return face_; }
  GlyphMemoryBudget* GetBudget() const { return budget_; }

  // The mask of the code under the glyph matrix (one em to device pixels, y
  // up; translation ignored), owned by the cache and valid until the next
  // GlyphMemoryBudget::BeginDrawing. Null for a glyph that has none, or a
  // matrix that is singular, not finite or too large for a mask. width only
  // tells apart fonts whose PDF widths differ from their programs'.
  GlyphBitmap* LoadGlyphBitmap(Font* font, uint32_t charCode, const Matrix& matrix,
                               int32_t width, int32_t antiAlias);
  // A new, uncached mask of the glyph value, or null.
  GlyphBitmap* RenderGlyph(Font* font, int32_t glyph, uint32_t charCode, const Matrix& matrix,
                           int32_t width, int32_t antiAlias) const;

  // The outline of the code in em units (from the face, or from the external
  // provider without one), owned by the cache and valid until the next
  // LoadGlyphPath on it; null when there is none.
  const PathData* LoadGlyphPath(Font* font, uint32_t charCode, int32_t width);

  int32_t GetSizeCacheCount() const { return sizeCaches_.GetCount(); }
  // Frees one size cache and its masks; the budget calls it.
  void ReleaseSizeCache(GlyphSizeCache* sizeCache) override;

 private:
  // Frees every outline.
  void ReleasePaths();

  FT_Face face_;
  GlyphMemoryBudget* budget_;
  GlyphSizeCacheTable<GlyphSizeCache> sizeCaches_;
  TypedPtrMap<PathData> paths_;
  size_t pathBytes_ = 0;
};

}  // namespace vz

#endif
