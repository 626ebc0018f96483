#ifndef VZ_ENGINE_RENDER_GLYPH_MASK_UNION_H
#define VZ_ENGINE_RENDER_GLYPH_MASK_UNION_H

// Gathering glyph masks into the one mask of a text drawing. Neighbouring
// glyphs overlap (kerned pairs, italics, accents), so each mask is united
// with what is already there rather than copied over it: 1-bit masks by OR,
// 8-bit masks by the larger coverage.

namespace vz {

class Bitmap;
class BitmapSource;

// Unites the Mask1 or Mask8 source into the Mask1 or Mask8 dest with the
// source's first pixel at (left, top), clipped to the dest. A Mask8 source
// sets 1-bit pixels from half coverage up; a Mask1 source counts as 255.
void UniteMaskInto(Bitmap* dest, int left, int top, BitmapSource* source);

}  // namespace vz

#endif
