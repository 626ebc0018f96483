/*
 * Mixes one text colour into the bitmap row by row, weighting each of a pixel's three colour bytes
 * by its own mask column. The colour is made linear once per glyph; destination bytes are
 * converted at each blend.
 */
#include "engine/render/lcd_text_blend.h"

#include <algorithm>

#include "engine/core/bitmap/bitmap.h"
#include "engine/render/glyph_bitmap.h"

namespace vz {
namespace {

// The weights sum to 255, so the table index stays between the two linear values: coverage 128 at
// alpha 128 gives k = 64 against 191.
uint8_t BlendChannel(uint8_t channel, int coverage, int alpha, int linearColour) {
  const int k = coverage * alpha / 255;
  return LinearToSrgbTable[(SrgbToLinearTable[channel] * (255 - k) + k * linearColour) / 255];
}

}  // namespace

void BlendLcdGlyph(Bitmap* dest, int left, int top, GlyphBitmap& mask, uint32_t argb,
                   bool swapped) {
  if (!dest || !dest->GetBuffer() || (dest->GetFormat() != BitmapFormat::Rgb &&
                                      dest->GetFormat() != BitmapFormat::Rgb32))
    return;
  GlyphBitmap& source = mask;
  if (!source.GetBuffer() || source.GetBPP() != 8) return;
  int alpha = 0, red = 0, green = 0, blue = 0;
  ArgbDecode(argb, alpha, red, green, blue);
  // Destination bytes are B, G, R: the first sub-pixel's byte is 2, or 0 when swapped.
  const int firstByte = swapped ? 0 : 2;
  const int lastByte = 2 - firstByte;
  // Colours swap together with byte positions, so red still lands in byte 2.
  const int firstColour = SrgbToLinearTable[swapped ? blue : red];
  const int middleColour = SrgbToLinearTable[green];
  const int lastColour = SrgbToLinearTable[swapped ? red : blue];
  const int bytes = dest->GetBPP() / 8;
  const int64_t x0 = std::max<int64_t>(left, 0);
  // The 64-bit sum cannot overflow for a large left; columns beyond a multiple of three are
  // dropped.
  const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(left) + source.GetWidth() / 3, dest->GetWidth());
  for (int row = 0; row < source.GetHeight(); ++row) {
    const int64_t y = static_cast<int64_t>(top) + row;
    if (y < 0 || y >= dest->GetHeight()) continue;
    const uint8_t* s = source.GetScanline(row);
    uint8_t* d = dest->GetScanline(static_cast<int>(y));
    for (int64_t x = x0; x < x1; ++x) {
      // With left = -2, pixel 0 reads mask bytes 6 to 8.
      const uint8_t* sub = s + (x - left) * 3;
      uint8_t* pixel = d + x * bytes;
      pixel[firstByte] = BlendChannel(pixel[firstByte], sub[0], alpha, firstColour);
      pixel[1] = BlendChannel(pixel[1], sub[1], alpha, middleColour);
      pixel[lastByte] = BlendChannel(pixel[lastByte], sub[2], alpha, lastColour);
    }
  }
}

}  // namespace vz
