/*
 * Evens out the pixel gaps in a run of placed glyphs and finds the box that holds their masks. The
 * box is computed from the rounded positions, so spacing has to be adjusted before it is measured.
 */
#include "engine/render/glyph_placement.h"

#include <cmath>

#include "engine/render/glyph_bitmap.h"

namespace vz {

void AdjustGlyphSpacing(GlyphPlacement* glyphs, int32_t count) {
  if (count < 3) return;
  const GlyphPlacement& first = glyphs[0];
  const GlyphPlacement& last = glyphs[count - 1];
  // A run is horizontal or vertical by its end glyphs; a slanted one is left alone.
  bool alongX;
  if (first.x != last.x && first.y == last.y)
    alongX = true;
  else if (first.x == last.x)
    alongX = false;
  else
    return;
  // Works backwards with both end glyphs fixed, comparing each glyph with the already adjusted one
  // after it.
  int32_t next = count - 1;
  for (int32_t i = count - 2; i > 0; --i) {
    GlyphPlacement& glyph = glyphs[i];
    if (!glyph.mask) continue;
    const GlyphPlacement& n = glyphs[next];
    int32_t& rounded = alongX ? glyph.x : glyph.y;
    const int32_t nRounded = alongX ? n.x : n.y;
    const float exact = alongX ? glyph.exactX : glyph.exactY;
    const float nExact = alongX ? n.exactX : n.exactY;
    const float lost = std::fabs(nExact - exact) - std::fabs(static_cast<float>(nRounded - rounded));
    // Exact positions 9.6 and 20.4 rounded to 10 and 20 lose 0.8 of the gap, so the glyph moves to
    // 9.
    if (lost > 0.5f) rounded += nRounded - rounded >= 1 ? -1 : 1;
    next = i;
  }
}

IntRect PlacedGlyphBox(const GlyphPlacement* glyphs, int32_t count, bool lcd) {
  IntRect box;
  bool any = false;
  for (int32_t i = 0; i < count; ++i) {
    const GlyphBitmap* mask = glyphs[i].mask;
    if (!mask) continue;
    const int32_t width = lcd ? mask->GetWidth() / 3 : mask->GetWidth();
    const IntRect placed{glyphs[i].x + mask->GetLeft(), glyphs[i].y - mask->GetTop(),
                         glyphs[i].x + mask->GetLeft() + width,
                         glyphs[i].y - mask->GetTop() + mask->GetHeight()};
    // The first mask sets the box outright, so the origin is not drawn into the union.
    if (!any) {
      box = placed;
      any = true;
      continue;
    }
    if (placed.left < box.left) box.left = placed.left;
    if (placed.top < box.top) box.top = placed.top;
    if (placed.right > box.right) box.right = placed.right;
    if (placed.bottom > box.bottom) box.bottom = placed.bottom;
  }
  return box;
}

}  // namespace vz
