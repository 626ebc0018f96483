/*
 * Turns a font's character code into a cached mask or outline. A mask request becomes a text key
 * that selects a size cache, whose LoadMask is given RenderGlyph as the way to make the mask.
 * Outlines sit in a map of their own, and both kinds count against one budget. Storing an outline
 * can therefore push out size caches that the current drawing has not used.
 */
#include "engine/render/glyph_cache.h"

#include <cstdio>
#include <memory>

#include "engine/core/base/memory.h"
#include "engine/core/geometry/matrix.h"
#include "engine/page/font.h"
#include "engine/page/path_data.h"
#include "engine/render/external_glyph.h"
#include "engine/render/glyph_bitmap.h"
#include "engine/render/glyph_matrix_check.h"
#include "engine/render/glyph_memory_budget.h"
#include "engine/render/glyph_outline.h"
#include "engine/render/glyph_rasterizer.h"
#include "engine/render/glyph_size_cache.h"

namespace vz {
namespace {

using PathPtr = std::unique_ptr<PathData, EngineDeleter>;

// An estimate for the budget: each point counts two floats and a type byte, so 100 points add 900
// bytes to the fixed part. A null path still costs its map node.
size_t PathBytes(const PathData* path) {
  if (!path) return sizeof(PtrMap::Node);
  return sizeof(PtrMap::Node) + sizeof(PathData) +
         static_cast<size_t>(path->GetPointCount()) * (2 * sizeof(float) + 1) + 4;
}

// Entries of the glyph matrix to 1/10000, truncated toward zero (the matrix is
// checked first, so they fit).
int32_t KeyPart(float value) { return static_cast<int32_t>(value * 10000.0f); }

}  // namespace

GlyphCache::GlyphCache(FT_Face face, GlyphMemoryBudget* budget)
    : face_(face),
      budget_(budget ? budget : DefaultGlyphMemoryBudget()),
      sizeCaches_(this, budget_),
      paths_(10) {}

// Refunds the outlines' bytes too, which matters because the budget may be shared and outlive this
// cache.
GlyphCache::~GlyphCache() { ReleasePaths(); }

void GlyphCache::ReleaseSizeCache(GlyphSizeCache* sizeCache) { sizeCaches_.Release(sizeCache); }

GlyphBitmap* GlyphCache::LoadGlyphBitmap(Font* font, uint32_t charCode, const Matrix& matrix,
                                         int32_t width, int32_t antiAlias) {
  // Has to come before KeyPart: entries up to 100000 scale to 1000000000, which fits 32 bits,
  // while converting a larger or non-finite float would be undefined.
  if (!font || !IsUsableGlyphMatrix(matrix)) return nullptr;
  const int32_t glyph = font->GlyphFromCharCode(charCode);
  if (glyph < 0) return nullptr;
  char key[96];
  std::snprintf(key, sizeof key, "%d,%d,%d,%d,%d,%d", KeyPart(matrix.a), KeyPart(matrix.b),
                KeyPart(matrix.c), KeyPart(matrix.d), width, antiAlias);
  GlyphSizeCache* sizeCache = sizeCaches_.Find(ByteStringView(key));
  if (!sizeCache) return nullptr;
  return sizeCaches_.LoadMask(sizeCache, static_cast<uint32_t>(glyph), [&] {
    return RenderGlyph(font, glyph, charCode, matrix, width, antiAlias);
  });
}

GlyphBitmap* GlyphCache::RenderGlyph(Font* font, int32_t glyph, uint32_t charCode,
                                     const Matrix& matrix, int32_t width,
                                     int32_t antiAlias) const {
  if (!IsUsableGlyphMatrix(matrix)) return nullptr;
  if (!face_) return RenderExternalGlyph(font, glyph, charCode, matrix);
  return RenderFaceGlyph(face_, font, glyph, matrix, antiAlias, width);
}

const PathData* GlyphCache::LoadGlyphPath(Font* font, uint32_t charCode, int32_t width) {
  if (!font) return nullptr;
  const int32_t glyph = font->GlyphFromCharCode(charCode);
  if (glyph < 0) return nullptr;
  // Fonts that share a substitute face fit its glyphs to their own widths.
  const uint32_t id = static_cast<uint32_t>(glyph & 0xFFFF) |
                      (static_cast<uint32_t>(width & 0xFFFF) << 16);
  PathData* cached = nullptr;
  // A hit may be a stored null, which records that the glyph has no outline and saves building it
  // again.
  if (paths_.Lookup(id, cached)) return cached;

  // A null path can mean no outline or no memory. A changed failure count tells them apart, and
  // the second case is not cached, so a later call tries again.
  const uint32_t failures = MemExhaustionCount();
  PathPtr path(BuildGlyphPath(font, charCode, width));
  if (MemExhaustionCount() != failures) return nullptr;
  // Outlines are few next to masks; past a quarter of the budget they are
  // dropped together and rebuilt as they are asked for again.
  const size_t bytes = PathBytes(path.get());
  // Runs before the new path is stored, so that path survives. With a 2 MiB limit the outlines are
  // dropped once they would pass 512 KiB.
  if (pathBytes_ + bytes > budget_->GetLimit() / 4) ReleasePaths();
  // The smart pointer still owns the path here and frees it if the map cannot grow; ownership
  // passes to the map at the release below.
  if (!paths_.SetAt(id, path.get())) return nullptr;
  pathBytes_ += bytes;
  budget_->Charge(bytes);
  budget_->ReleaseOverLimit();
  return path.release();
}

void GlyphCache::ReleasePaths() {
  Position position = paths_.GetStartPosition();
  uint32_t glyph = 0;
  PathData* path = nullptr;
  while (paths_.GetNextAssoc(position, glyph, path)) Delete(path);
  paths_.RemoveAll();
  budget_->Refund(pathBytes_);
  pathBytes_ = 0;
}

}  // namespace vz
