#ifndef VZ_ENGINE_RENDER_CHAR_POS_ITERATOR_H
#define VZ_ENGINE_RENDER_CHAR_POS_ITERATOR_H

// Walks the characters of a shown string: each one's code, its origin in text
// space (vertical writing moves it to the glyph's vertical origin), the PDF
// width that selects its masks, and its mask or outline from the glyph cache.

#include <cstdint>

#include "engine/core/geometry/matrix.h"

namespace vz {

class CIDFont;
class Font;
class GlyphBitmap;
class GlyphCache;
class PathData;

class CharPosIterator {
 public:
  // positions has count - 1 entries: item k's offset for k >= 1 (see TextObject).
  CharPosIterator(int32_t count, const int32_t* codes, const float* positions, Font* font,
                  float fontSize, GlyphCache* cache);

  // Takes item index; false for a kerning entry (nothing to draw).
  bool Load(int32_t index);

  uint32_t GetCode() const { return static_cast<uint32_t>(code_); }
  float GetOriginX() const { return originX_; }
  float GetOriginY() const { return originY_; }

  // The mask under the glyph matrix (after this character's own transform, if
  // it has one), owned by the cache; null without a cache or a mask.
  GlyphBitmap* GetGlyphBitmap(const Matrix& glyphMatrix, int32_t antiAlias) const;

  // The outline in em units; placement is set to the matrix from em units to
  // text space (own transform, size, origin). The path is the cache's, or,
  // without a cache, a new one that the caller frees (*owned set to it).
  const PathData* GetGlyphPath(Matrix& placement, PathData** owned) const;

 private:
  int32_t count_;
  const int32_t* codes_;
  const float* positions_;
  Font* font_;
  float fontSize_;
  GlyphCache* cache_;
  const CIDFont* cidFont_ = nullptr;
  bool vertical_ = false;
  // Whether PDF widths may differ from the program's (a font of no program).
  bool usesPdfWidth_ = false;

  int32_t code_ = -1;
  float originX_ = 0;
  float originY_ = 0;
  int32_t width_ = 0;
  bool hasCharTransform_ = false;
  Matrix charTransform_;
};

}  // namespace vz

#endif
