#ifndef VZ_ENGINE_RENDER_LCD_TEXT_BLEND_H
#define VZ_ENGINE_RENDER_LCD_TEXT_BLEND_H

// Sub-pixel text: each of a pixel's three sub-pixel coverages tints one colour
// channel, blended in linear light and stored as sRGB.

#include <cstdint>

namespace vz {

class Bitmap;
class GlyphBitmap;

// Blends the LCD mask (three columns per pixel) into an Rgb or Rgb32 bitmap
// with its first pixel at (left, top), clipped to the bitmap. The first
// sub-pixel goes to red and the third to blue, or the other way round when
// swapped.
void BlendLcdGlyph(Bitmap* dest, int left, int top, GlyphBitmap& mask, uint32_t argb,
                   bool swapped);

}  // namespace vz

#endif
