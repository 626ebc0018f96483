#ifndef VZ_PLATFORM_GDI_GDI_OBJECTS_H
#define VZ_PLATFORM_GDI_GDI_OBJECTS_H

// The objects behind the stand-in's handles, shared by its source files.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include "platform/gdi/gdi.h"

namespace vz {
namespace gdi {

enum class ObjectKind : uint8_t { Font, Bitmap };

struct GdiObject {
  explicit GdiObject(ObjectKind k) : kind(k) {}
  ObjectKind kind;
  bool stock = false;
  int32_t selections = 0;  // contexts it is selected into
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(ObjectKind::Font) {}
  LOGFONTW logFont = {};
  FT_Face face = nullptr;  // the shared system face; null for the stock font
  FT_Size size = nullptr;  // this font's pixel size on it
  int32_t ascent = 0;      // pixels above the baseline
  int32_t descent = 0;     // pixels below it
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(ObjectKind::Bitmap) {}
  int32_t width = 0;
  int32_t height = 0;
  bool topDown = false;
  int32_t bytesPerPixel = 0;
  int32_t stride = 0;
  uint8_t* pixels = nullptr;  // null for the stock bitmap, which cannot be drawn on

  // The first byte of the pixel at (x, y), y counted from the top.
  uint8_t* PixelAt(int32_t x, int32_t y) const {
    const int32_t row = topDown ? y : height - 1 - y;
    return pixels + static_cast<intptr_t>(row) * stride + x * bytesPerPixel;
  }
};

struct DeviceContext {
  COLORREF background = 0xFFFFFF;
  COLORREF text = 0;
  int32_t backgroundMode = OPAQUE;
  UINT align = TA_TOP | TA_LEFT;
  FontObject* font = nullptr;
  BitmapObject* bitmap = nullptr;
};

// The objects a new context starts with.
FontObject* StockFont();
BitmapObject* StockBitmap();

// The shared system face (opened on first use and kept), or null when no
// file of the search list opens.
FT_Face AcquireSystemFace();

// Bookkeeping behind GetGdiCounters.
void CountCreated(ObjectKind kind);
void CountAlive(int32_t change);

}  // namespace gdi
}  // namespace vz

#endif
