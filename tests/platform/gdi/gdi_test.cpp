// The GDI stand-in: text drawn from the system's CJK face onto DIB sections,
// and the lifetime rules of its objects.

#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace vz {
namespace gdi {
namespace {

constexpr char16_t kZhong = u'\u4E2D';  // 中: ink from near the top to near the baseline

struct Ink {
  int32_t left = 1 << 30;
  int32_t top = 1 << 30;
  int32_t right = -1;
  int32_t bottom = -1;
  bool Any() const { return right >= 0; }
};

BITMAPINFO Info(int32_t width, int32_t height, uint16_t bits = 24) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

LOGFONTW Font(int32_t height) {
  LOGFONTW logFont = {};
  logFont.lfHeight = height;
  logFont.lfCharSet = GB2312_CHARSET;
  return logFont;
}

// A context with a font and a top-down (or bottom-up) 24-bit DIB, released at the end.
struct Canvas {
  Canvas(int32_t side, int32_t fontHeight, bool topDown = true) : side(side) {
    dc = CreateCompatibleDC(nullptr);
    const LOGFONTW logFont = Font(fontHeight);
    font = CreateFontIndirectW(&logFont);
    const BITMAPINFO info = Info(side, topDown ? -side : side);
    void* bits = nullptr;
    dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<uint8_t*>(bits);
    oldFont = SelectObject(dc, font);
    oldBitmap = SelectObject(dc, dib);
  }
  ~Canvas() {
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(dib);
    DeleteDC(dc);
  }
  int32_t Stride() const { return (side * 3 + 3) & ~3; }
  // The pixel at (x, y), y from the top of the picture.
  const uint8_t* At(int32_t x, int32_t y, bool topDown = true) const {
    return pixels + (topDown ? y : side - 1 - y) * Stride() + 3 * x;
  }
  Ink InkOf(int channel, bool topDown = true) const {
    Ink ink;
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x)
        if (At(x, y, topDown)[channel] > 64) {
          ink.left = std::min(ink.left, x);
          ink.top = std::min(ink.top, y);
          ink.right = std::max(ink.right, x);
          ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  }

  int32_t side;
  HDC dc;
  HFONT font;
  HBITMAP dib;
  uint8_t* pixels;
  HGDIOBJ oldFont;
  HGDIOBJ oldBitmap;
};

TEST(GdiTest, DrawsTheCharacterAtTheAlignedBaselineInTheTextColour) {
  Canvas canvas(40, -32);
  ASSERT_NE(canvas.font, nullptr);
  ASSERT_NE(canvas.dib, nullptr);
  SetBkColor(canvas.dc, 0);
  SetBkMode(canvas.dc, TRANSPARENT);
  SetTextColor(canvas.dc, 0x0000FF);  // red
  SetTextAlign(canvas.dc, TA_BASELINE);
  ASSERT_TRUE(ExtTextOutW(canvas.dc, 2, 30, 0, nullptr, &kZhong, 1, nullptr));
  const Ink red = canvas.InkOf(2);
  ASSERT_TRUE(red.Any());
  EXPECT_FALSE(canvas.InkOf(0).Any()) << "blue stays dark";
  // A 32-pixel ideograph stands on the baseline and reaches most of the em up.
  EXPECT_GE(red.bottom, 26);
  EXPECT_LE(red.bottom, 33);
  EXPECT_LE(red.top, 8);
  EXPECT_GE(red.left, 2);
  EXPECT_LE(red.right, 36);

  // From the top of the cell the same ink moves to the font's ascent below y.
  memset(canvas.pixels, 0, canvas.Stride() * canvas.side);
  SetTextAlign(canvas.dc, TA_TOP);
  ASSERT_TRUE(ExtTextOutW(canvas.dc, 2, 0, 0, nullptr, &kZhong, 1, nullptr));
  const Ink fromTop = canvas.InkOf(2);
  EXPECT_EQ(fromTop.right - fromTop.left, red.right - red.left);
  EXPECT_EQ(fromTop.bottom - fromTop.top, red.bottom - red.top);
  const int32_t ascent = 30 + fromTop.top - red.top;
  EXPECT_GE(ascent, 24);
  EXPECT_LE(ascent, 36);
  // And from the bottom of the cell, by the descent above y.
  memset(canvas.pixels, 0, canvas.Stride() * canvas.side);
  SetTextAlign(canvas.dc, TA_BOTTOM);
  ASSERT_TRUE(ExtTextOutW(canvas.dc, 2, 39, 0, nullptr, &kZhong, 1, nullptr));
  const int32_t descent = 39 - (30 + canvas.InkOf(2).top - red.top);
  EXPECT_GE(descent, 2);
  EXPECT_LE(descent, 12);
  EXPECT_GE(ascent + descent, 32);
}

TEST(GdiTest, BottomUpSectionsAndOpaqueCellsAndClipping) {
  Canvas topDown(24, -20);
  Canvas bottomUp(24, -20, false);
  for (Canvas* canvas : {&topDown, &bottomUp}) {
    SetTextColor(canvas->dc, 0xFFFFFF);
    SetBkColor(canvas->dc, 0);
    SetTextAlign(canvas->dc, TA_BASELINE);
    ASSERT_TRUE(ExtTextOutW(canvas->dc, 1, 18, 0, nullptr, &kZhong, 1, nullptr));
  }
  // The same picture, rows stored the other way round.
  for (int32_t y = 0; y < 24; ++y)
    ASSERT_EQ(memcmp(topDown.At(0, y), bottomUp.At(0, y, false), 24 * 3), 0) << y;

  // An opaque background paints the character's cell; ETO_CLIPPED keeps
  // everything inside the rectangle.
  Canvas cell(24, -20);
  SetBkColor(cell.dc, 0xFF0000);  // blue
  SetTextColor(cell.dc, 0x00FF00);
  SetTextAlign(cell.dc, TA_TOP);
  const RECT clip = {0, 0, 12, 24};
  ASSERT_TRUE(ExtTextOutW(cell.dc, 0, 0, ETO_CLIPPED, &clip, &kZhong, 1, nullptr));
  EXPECT_EQ(cell.At(2, 1)[0], 255) << "background inside the cell";
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 12; x < 24; ++x) ASSERT_EQ(cell.At(x, y)[1], 0) << x << "," << y;
  EXPECT_TRUE(cell.InkOf(1).Any());
}

TEST(GdiTest, ObjectsFollowSelectionRules) {
  const GdiCounters before = GetGdiCounters();
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  const BITMAPINFO info = Info(4, -4, 32);
  HBITMAP bitmap = CreateDIBSection(first, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ stock = SelectObject(first, bitmap);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(SelectObject(second, bitmap), nullptr) << "one context at a time";
  EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
  EXPECT_FALSE(DeleteObject(stock)) << "stock objects stay";
  EXPECT_FALSE(ExtTextOutW(second, 0, 0, 0, nullptr, &kZhong, 1, nullptr)) << "no bitmap to draw on";
  EXPECT_EQ(SelectObject(first, stock), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  // A context deleted with its objects selected releases them.
  const LOGFONTW logFont = Font(-12);
  HFONT font = CreateFontIndirectW(&logFont);
  ASSERT_NE(font, nullptr);
  SelectObject(second, font);
  EXPECT_TRUE(DeleteDC(second));
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_TRUE(DeleteDC(first));
  const GdiCounters after = GetGdiCounters();
  EXPECT_EQ(after.objectsAlive, before.objectsAlive);
  EXPECT_EQ(after.bitmapsCreated, before.bitmapsCreated + 1);
  EXPECT_EQ(after.fontsCreated, before.fontsCreated + 1);
}

TEST(GdiTest, RefusesWhatItCannotMake) {
  struct BitmapCase {
    BITMAPINFO info;
    UINT usage;
  } bitmaps[] = {
      {Info(8, 8, 8), DIB_RGB_COLORS},      {Info(0, 8), DIB_RGB_COLORS},
      {Info(8, 0), DIB_RGB_COLORS},         {Info(20000, -2), DIB_RGB_COLORS},
      {Info(8, -8), 1},                     {Info(-8, 8), DIB_RGB_COLORS},
  };
  for (const BitmapCase& c : bitmaps) {
    void* bits = &bits;
    EXPECT_EQ(CreateDIBSection(nullptr, &c.info, c.usage, &bits, nullptr, 0), nullptr)
        << c.info.bmiHeader.biWidth << "x" << c.info.bmiHeader.biHeight;
    EXPECT_EQ(bits, nullptr);
  }
  BITMAPINFO compressed = Info(8, 8);
  compressed.bmiHeader.biCompression = 1;
  EXPECT_EQ(CreateDIBSection(nullptr, &compressed, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);

  const LOGFONTW huge = Font(-5000);
  EXPECT_EQ(CreateFontIndirectW(&huge), nullptr);
  EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);

  // Without any face file there are no fonts.
  const char* const missing[] = {"/nonexistent/face.ttf"};
  SetSystemFontFiles(missing, 1);
  const LOGFONTW normal = Font(-16);
  EXPECT_EQ(CreateFontIndirectW(&normal), nullptr);
  SetSystemFontFiles(nullptr, 0);
  HFONT font = CreateFontIndirectW(&normal);
  EXPECT_NE(font, nullptr);
  DeleteObject(font);
}

}  // namespace
}  // namespace gdi
}  // namespace vz
