#ifndef VZ_ENGINE_RENDER_COMPOSITE_H
#define VZ_ENGINE_RENDER_COMPOSITE_H

// Putting one raster onto another: bitmaps with a blend mode, coverage masks in
// one colour, and solid rectangles. 8-bit integer arithmetic throughout; colours
// are not premultiplied. A clip region, when given, limits the rectangle to its
// box and, for a mask region, scales the source by the mask byte of each pixel.

#include <cstdint>

#include "engine/core/bitmap/bitmap.h"
#include "engine/page/blend_mode.h"

namespace vz {

class ClipRegion;

// Composites the source rectangle at (srcLeft, srcTop) onto dest at (left, top).
// Destinations: Argb, Rgb, Rgb32, Mask8 (coverage) and EightBpp (grey levels).
void CompositeBitmap(Bitmap* dest, int left, int top, int width, int height,
                     BitmapSource* source, int srcLeft, int srcTop, BlendMode blendMode,
                     const ClipRegion* clip);

// Paints argb through a Mask8 or Mask1 coverage mask read from (maskLeft, maskTop).
void CompositeMask(Bitmap* dest, int left, int top, int width, int height, BitmapSource* mask,
                   uint32_t argb, int maskLeft, int maskTop, BlendMode blendMode,
                   const ClipRegion* clip);

// Fills a rectangle of an 8-, 24- or 32-bit bitmap; alpha 255 on a 32-bit bitmap
// stores the whole value, its alpha byte included.
void FillRect(Bitmap* dest, int left, int top, int width, int height, uint32_t argb);

}  // namespace vz

#endif
