// Device contexts, fonts, DIB sections and their selection.

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/gdi/gdi_objects.h"

namespace vz {
namespace gdi {

namespace {

constexpr int32_t kMaxFontPixels = 4096;
constexpr int32_t kMaxBitmapSide = 16384;
constexpr int32_t kDefaultFontPixels = 12;

// The em height in pixels a LOGFONTW height asks for, 0 when it cannot be had.
int32_t EmPixels(const LOGFONTW& logFont, FT_Face face) {
  // Held in 64 bits so that negating the lowest 32-bit height cannot overflow.
  int64_t height = logFont.lfHeight;
  if (height == 0) return kDefaultFontPixels;
  if (height < 0) return -height > kMaxFontPixels ? 0 : static_cast<int32_t>(-height);
  if (height > kMaxFontPixels) return 0;
  // A positive height is the cell: ascent plus descent.
  const int64_t cell = static_cast<int64_t>(face->ascender) - face->descender;
  if (cell <= 0) return static_cast<int32_t>(height);
  // Scales the cell height to the em, rounding to nearest. With 1000 units per em, ascender 1160
  // and descender -288, the cell is 1448 units, so a height of 20 gives (20000 + 724) / 1448 = 14
  // pixels.
  const int64_t em = (height * face->units_per_EM + cell / 2) / cell;
  return em < 1 ? 1 : static_cast<int32_t>(em);
}

void Deselect(GdiObject* object) {
  // The guard matters for stock objects: CreateCompatibleDC installs them without counting a
  // selection, so their count may already be 0 here.
  if (object && object->selections > 0) --object->selections;
}

}  // namespace

// One shared object serves every context. It has no size or face set here, and the stock flag
// makes DeleteObject refuse it.
FontObject* StockFont() {
  static FontObject font;
  font.stock = true;
  return &font;
}

BitmapObject* StockBitmap() {
  static BitmapObject bitmap;
  bitmap.stock = true;
  return &bitmap;
}

HDC CreateCompatibleDC(HDC) {
  DeviceContext* dc = new (std::nothrow) DeviceContext;
  if (!dc) return nullptr;
  dc->font = StockFont();
  dc->bitmap = StockBitmap();
  CountAlive(1);
  return dc;
}

BOOL DeleteDC(HDC dc) {
  if (!dc) return 0;
  // Dropping the selection counts is what allows DeleteObject to accept these objects afterwards.
  Deselect(dc->font);
  Deselect(dc->bitmap);
  delete dc;
  CountAlive(-1);
  return 1;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  if (object->kind == ObjectKind::Font) {
    FontObject* previous = dc->font;
    // Selecting the current font again must leave its count alone. A font, unlike a bitmap, may be
    // selected into several contexts, each adding one.
    if (previous != object) {
      Deselect(previous);
      ++object->selections;
      dc->font = static_cast<FontObject*>(object);
    }
    return previous;
  }
  // A bitmap is selected into one context at a time.
  BitmapObject* previous = dc->bitmap;
  if (previous == object) return previous;
  // Stock bitmaps are exempt because every new context starts with the same one. On refusal the
  // context keeps its present bitmap.
  if (!object->stock && object->selections > 0) return nullptr;
  Deselect(previous);
  ++object->selections;
  dc->bitmap = static_cast<BitmapObject*>(object);
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object || object->stock || object->selections > 0) return 0;
  if (object->kind == ObjectKind::Font) {
    FontObject* font = static_cast<FontObject*>(object);
    if (font->size) FT_Done_Size(font->size);
    delete font;
  } else {
    BitmapObject* bitmap = static_cast<BitmapObject*>(object);
    // The pointer that CreateDIBSection gave out through bits is invalid after this.
    std::free(bitmap->pixels);
    delete bitmap;
  }
  CountAlive(-1);
  return 1;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (!dc) return CLR_INVALID;
  const COLORREF previous = dc->background;
  // The top byte is dropped, so a stored colour can never equal CLR_INVALID, the failure result.
  dc->background = color & 0xFFFFFF;
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (!dc) return CLR_INVALID;
  const COLORREF previous = dc->text;
  dc->text = color & 0xFFFFFF;
  return previous;
}

int32_t SetBkMode(HDC dc, int32_t mode) {
  // Returning 0 signals failure without ambiguity, since both valid modes are non-zero.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int32_t previous = dc->backgroundMode;
  dc->backgroundMode = mode;
  return previous;
}

UINT SetTextAlign(HDC dc, UINT align) {
  if (!dc) return GDI_ERROR;
  const UINT previous = dc->align;
  dc->align = align;
  return previous;
}

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
  if (!logFont) return nullptr;
  FT_Face face = AcquireSystemFace();
  if (!face) return nullptr;
  const int32_t pixels = EmPixels(*logFont, face);
  if (pixels <= 0) return nullptr;
  FontObject* font = new (std::nothrow) FontObject;
  if (!font) return nullptr;
  font->logFont = *logFont;
  font->face = face;
  // FT_Set_Pixel_Sizes acts on the face's active size, so the new size must be activated first;
  // otherwise another font on the same face would be resized.
  if (FT_New_Size(face, &font->size) != 0 || FT_Activate_Size(font->size) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
    if (font->size) FT_Done_Size(font->size);
    delete font;
    return nullptr;
  }
  const FT_Size_Metrics& metrics = font->size->metrics;
  // FreeType metrics are in 1/64 pixel, and adding 32 before the shift rounds to nearest: 900
  // becomes 932 >> 6 = 14. The descender is negative below the baseline, so it is negated to store
  // a positive depth.
  font->ascent = static_cast<int32_t>((metrics.ascender + 32) >> 6);
  font->descent = static_cast<int32_t>((-metrics.descender + 32) >> 6);
  CountCreated(ObjectKind::Font);
  CountAlive(1);
  return font;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         uint32_t offset) {
  // Cleared before any check, so a failed call leaves the caller with null instead of an old
  // pointer.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section || offset) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biCompression != BI_RGB)
    return nullptr;
  if (header.biBitCount != 24 && header.biBitCount != 32) return nullptr;
  const int64_t width = header.biWidth;
  // Widened before negating, because the lowest 32-bit value has no positive counterpart; the side
  // limit then rejects it.
  const int64_t height = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return nullptr;
  BitmapObject* bitmap = new (std::nothrow) BitmapObject;
  if (!bitmap) return nullptr;
  bitmap->width = static_cast<int32_t>(width);
  bitmap->height = static_cast<int32_t>(height);
  bitmap->topDown = header.biHeight < 0;
  bitmap->bytesPerPixel = header.biBitCount / 8;
  // Rounds up to a multiple of four: 5 pixels at 24 bits take 15 bytes, stored as 16.
  bitmap->stride = static_cast<int32_t>((width * bitmap->bytesPerPixel + 3) & ~int64_t{3});
  bitmap->pixels = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bitmap->stride) * height, 1));
  if (!bitmap->pixels) {
    delete bitmap;
    return nullptr;
  }
  // The bitmap keeps ownership of the pixels; the caller only borrows the pointer until
  // DeleteObject.
  if (bits) *bits = bitmap->pixels;
  CountCreated(ObjectKind::Bitmap);
  CountAlive(1);
  return bitmap;
}

}  // namespace gdi
}  // namespace vz
