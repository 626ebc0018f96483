// ExtTextOutW: characters anti-aliased by FreeType onto the selected bitmap.

#include <algorithm>

#include "platform/gdi/gdi_objects.h"

namespace vz {
namespace gdi {

namespace {

// Pixel bounds counted from the bitmap's top left corner; right and bottom lie just outside the
// box, so width is right - left.
struct Box {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// Boxes that do not meet give right <= left or bottom <= top, and this is not normalised: 0-10
// with 20-30 gives left 20, right 10. The drawing loops then run zero times.
Box Intersect(const Box& a, const Box& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// Mixes colour over the pixel by coverage (0-255). Pixels are B, G, R[, X].
void Blend(uint8_t* pixel, COLORREF color, uint32_t coverage) {
  // COLORREF keeps red in its low byte and blue in bits 16-23, so the channels are taken in
  // reverse to match the pixel's byte order.
  const uint8_t channels[3] = {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                               static_cast<uint8_t>(color)};
  for (int i = 0; i < 3; ++i) {
    const int32_t under = pixel[i];
    // The difference is negative when the new channel is darker, hence the signed cast of
    // coverage; an unsigned product would wrap.
    pixel[i] = static_cast<uint8_t>(under + ((channels[i] - under) * static_cast<int32_t>(coverage) + 127) / 255);
  }
}

// Nothing is bounds-checked here: the box must already be cut to the bitmap, as both callers do
// with Intersect.
void Fill(const BitmapObject& bitmap, const Box& box, COLORREF color) {
  for (int32_t y = box.top; y < box.bottom; ++y)
    for (int32_t x = box.left; x < box.right; ++x) Blend(bitmap.PixelAt(x, y), color, 255);
}

// The code point at string[i], a surrogate pair taken whole; i moves past it.
uint32_t NextCodePoint(const char16_t* string, UINT count, UINT& i) {
  // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate, or a high one that
  // ends the string, is returned as it stands.
  const uint32_t unit = string[i++];
  if (unit >= 0xD800 && unit < 0xDC00 && i < count && string[i] >= 0xDC00 && string[i] < 0xE000)
    return 0x10000 + ((unit - 0xD800) << 10) + (string[i++] - 0xDC00);
  return unit;
}

// Measures at whichever size is active on the face, so FT_Activate_Size must come first. A failed
// load counts as 0, as in the drawing loop.
int32_t Advance(FT_Face face, uint32_t codePoint) {
  if (FT_Load_Char(face, codePoint, FT_LOAD_NO_BITMAP) != 0) return 0;
  // Advances are in 1/64 pixel; adding 32 rounds to the nearest: 480 (7.5 pixels) becomes 8.
  return static_cast<int32_t>((face->glyph->advance.x + 32) >> 6);
}

// The advances dx gives to units first to end (one per unit, as a pair's two).
int32_t GivenAdvance(const int32_t* dx, UINT first, UINT end) {
  int32_t advance = 0;
  for (UINT i = first; i < end; ++i) advance += dx[i];
  return advance;
}

// The whole advance of the string, for right and centred alignment.
int32_t StringWidth(FT_Face face, const char16_t* string, UINT count, const int32_t* dx) {
  if (dx) return GivenAdvance(dx, 0, count);
  int32_t width = 0;
  for (UINT i = 0; i < count;) width += Advance(face, NextCodePoint(string, count, i));
  return width;
}

void DrawGlyph(const BitmapObject& bitmap, const Box& clip, const FT_Bitmap& glyph, int32_t left,
               int32_t top, COLORREF color) {
  if (glyph.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  const Box area = Intersect(clip, {left, top, left + static_cast<int32_t>(glyph.width),
                                    top + static_cast<int32_t>(glyph.rows)});
  for (int32_t y = area.top; y < area.bottom; ++y) {
    // Rows are pitch bytes apart, which can differ from the width. Indexing from the unclipped top
    // and left keeps a cut glyph aligned: with left -3, drawing starts at column 3.
    const uint8_t* row = glyph.buffer + static_cast<intptr_t>(y - top) * glyph.pitch;
    for (int32_t x = area.left; x < area.right; ++x) {
      const uint8_t coverage = row[x - left];
      if (coverage) Blend(bitmap.PixelAt(x, y), color, coverage);
    }
  }
}

}  // namespace

BOOL ExtTextOutW(HDC dc, int32_t x, int32_t y, UINT options, const RECT* rect,
                 const char16_t* string, UINT count, const int32_t* dx) {
  // A null string is accepted when count is 0, which allows a call that only fills the rectangle.
  if (!dc || !dc->bitmap || !dc->bitmap->pixels || (count && !string)) return 0;
  const BitmapObject& bitmap = *dc->bitmap;
  Box clip = {0, 0, bitmap.width, bitmap.height};
  if (rect) {
    const Box box = Intersect(clip, {rect->left, rect->top, rect->right, rect->bottom});
    // Done before the font is looked at, so the background is painted even with no text or with
    // the stock font, whose face is null.
    if (options & ETO_OPAQUE) Fill(bitmap, box, dc->background);
    if (options & ETO_CLIPPED) clip = box;
  }
  FontObject* font = dc->font;
  if (!font || !font->face || count == 0) return 1;
  FT_Face face = font->face;
  // All fonts share one face, so this font's size must be made current before anything is measured
  // or rendered.
  if (FT_Activate_Size(font->size) != 0) return 0;

  int32_t penX = x;
  // TA_CENTER contains the TA_RIGHT bit, so the masked value is compared whole rather than tested
  // bit by bit.
  const UINT horizontal = dc->align & TA_CENTER;
  if (horizontal == TA_RIGHT || horizontal == TA_CENTER) {
    const int32_t width = StringWidth(face, string, count, dx);
    penX -= horizontal == TA_RIGHT ? width : width / 2;
  }
  const UINT vertical = dc->align & TA_BASELINE;
  // With y 10, ascent 12 and descent 3, the baseline is 22 for top alignment and 7 for bottom.
  const int32_t baseline = vertical == TA_BASELINE ? y : vertical == TA_BOTTOM ? y - font->descent : y + font->ascent;

  for (UINT i = 0; i < count;) {
    const UINT first = i;
    const uint32_t codePoint = NextCodePoint(string, count, i);
    if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) {
      // The caller's spacing still applies to a character that cannot be loaded, so those after it
      // keep their places.
      if (dx) penX += GivenAdvance(dx, first, i);
      continue;
    }
    const FT_GlyphSlot slot = face->glyph;
    const int32_t advance = dx ? GivenAdvance(dx, first, i) : static_cast<int32_t>((slot->advance.x + 32) >> 6);
    if (dc->backgroundMode == OPAQUE)
      Fill(bitmap, Intersect(clip, {penX, baseline - font->ascent, penX + advance, baseline + font->descent}),
           dc->background);
    // bitmap_top counts upwards from the baseline while y grows downwards, hence the subtraction:
    // baseline 20 and bitmap_top 9 start at row 11.
    DrawGlyph(bitmap, clip, slot->bitmap, penX + slot->bitmap_left, baseline - slot->bitmap_top, dc->text);
    penX += advance;
  }
  return 1;
}

}  // namespace gdi
}  // namespace vz
