#ifndef VZ_ENGINE_RENDER_GLYPH_BITMAP_H
#define VZ_ENGINE_RENDER_GLYPH_BITMAP_H

// One rasterised glyph: a coverage mask (Mask1 or Mask8) placed relative to the
// glyph origin. Text drawing puts the mask's first column at origin x + left
// and its first row at origin y - top (device y grows downward). LCD masks
// hold three sub-pixel columns per device pixel; their left is in pixels.

#include <cstdint>

#include "engine/core/bitmap/bitmap.h"

namespace vz {

// The anti-alias modes, FreeType's render modes as they are.
enum GlyphAntiAlias : int32_t {
  kGlyphGrey = 0,  // FT_RENDER_MODE_NORMAL
  kGlyphMono = 2,  // FT_RENDER_MODE_MONO
  kGlyphLcd = 3,   // FT_RENDER_MODE_LCD
};

class GlyphBitmap : public Bitmap {
 public:
  GlyphBitmap() = default;

  int32_t GetTop() const { return top_; }
  int32_t GetLeft() const { return left_; }
  void SetPlacement(int32_t left, int32_t top) {
    left_ = left;
    top_ = top;
  }

 private:
  int32_t top_ = 0;
  int32_t left_ = 0;
};

}  // namespace vz

#endif
