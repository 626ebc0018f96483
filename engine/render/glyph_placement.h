#ifndef VZ_ENGINE_RENDER_GLYPH_PLACEMENT_H
#define VZ_ENGINE_RENDER_GLYPH_PLACEMENT_H

// Where the masks of one text drawing go: each glyph's device origin, exact
// and rounded to whole pixels (so that masks are reused as the text moves).

#include <cstdint>

#include "engine/core/geometry/rect.h"

namespace vz {

class GlyphBitmap;

struct GlyphPlacement {
  GlyphBitmap* mask = nullptr;  // null for kerning entries and glyphs without a mask
  int32_t x = 0;
  int32_t y = 0;
  float exactX = 0;
  float exactY = 0;
};

// Rounding can close up or open the gap between neighbours by a pixel; where
// it lost more than half a pixel against the exact positions, the inner glyph
// moves back by one. Runs along x when the first and last glyphs share a row,
// along y when they share a column; the first and last never move.
void AdjustGlyphSpacing(GlyphPlacement* glyphs, int32_t count);

// The union of the placed masks in device pixels (empty when there are none).
// LCD masks count a third of their sub-pixel columns.
IntRect PlacedGlyphBox(const GlyphPlacement* glyphs, int32_t count, bool lcd);

}  // namespace vz

#endif
