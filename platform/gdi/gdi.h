#ifndef VZ_PLATFORM_GDI_GDI_H
#define VZ_PLATFORM_GDI_GDI_H

// Our stand-in for the handheld's GDI text calls: memory device contexts,
// 24- and 32-bit DIB sections, fonts chosen by character set, and ExtTextOutW,
// drawn with FreeType from the system's CJK face. Plain C++: the engine calls
// it where the handheld build calls the system's GDI. Only what the engine's
// glyph provider needs is here, with the system's names, constants and
// record layouts so that the calling code reads as it does on the device.
//
// The system's font for every character set is one face file (the first of
// the search list that opens); the face name of a LOGFONTW is not read.

#include <cstdint>

namespace vz {
namespace gdi {

using BOOL = int32_t;
using UINT = uint32_t;
using COLORREF = uint32_t;  // 0x00BBGGRR

// Fonts and bitmaps share one handle type, as every GDI object handle converts
// to the generic one.
struct DeviceContext;
struct GdiObject;
using HDC = DeviceContext*;
using HGDIOBJ = GdiObject*;
using HFONT = GdiObject*;
using HBITMAP = GdiObject*;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Character sets of LOGFONTW::lfCharSet.
constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t SHIFTJIS_CHARSET = 128;
constexpr uint8_t HANGEUL_CHARSET = 129;
constexpr uint8_t GB2312_CHARSET = 134;
constexpr uint8_t CHINESEBIG5_CHARSET = 136;

// Text alignment (SetTextAlign): one vertical and one horizontal choice.
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// Background modes (SetBkMode); a new context is OPAQUE.
constexpr int32_t TRANSPARENT = 1;
constexpr int32_t OPAQUE = 2;

// ExtTextOutW options.
constexpr UINT ETO_OPAQUE = 2;
constexpr UINT ETO_CLIPPED = 4;

constexpr UINT DIB_RGB_COLORS = 0;
constexpr uint32_t BI_RGB = 0;
constexpr int32_t LF_FACESIZE = 32;

struct RECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

struct LOGFONTW {
  int32_t lfHeight;  // < 0: character (em) height in pixels; > 0: cell height; 0: default
  int32_t lfWidth;
  int32_t lfEscapement;
  int32_t lfOrientation;
  int32_t lfWeight;
  uint8_t lfItalic;
  uint8_t lfUnderline;
  uint8_t lfStrikeOut;
  uint8_t lfCharSet;
  uint8_t lfOutPrecision;
  uint8_t lfClipPrecision;
  uint8_t lfQuality;
  uint8_t lfPitchAndFamily;
  char16_t lfFaceName[LF_FACESIZE];
};

struct BITMAPINFOHEADER {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;  // < 0: rows top-down
  uint16_t biPlanes;
  uint16_t biBitCount;  // 24 or 32
  uint32_t biCompression;  // BI_RGB
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};

struct RGBQUAD {
  uint8_t rgbBlue;
  uint8_t rgbGreen;
  uint8_t rgbRed;
  uint8_t rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

// A memory context over no bitmap (the argument is not read). Null without memory.
HDC CreateCompatibleDC(HDC reference);
// Deletes the context; the objects selected into it stay alive, deselected.
BOOL DeleteDC(HDC dc);
// Selects a font or bitmap; returns the object of that kind it replaces (the
// context's stock one the first time), or null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Fails for an object that is selected into a context, and for stock objects.
BOOL DeleteObject(HGDIOBJ object);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF SetTextColor(HDC dc, COLORREF color);
int32_t SetBkMode(HDC dc, int32_t mode);
UINT SetTextAlign(HDC dc, UINT align);

// Null when no face file of the search list opens, or for a size beyond 4096 pixels.
HFONT CreateFontIndirectW(const LOGFONTW* logFont);
// A bitmap of BI_RGB 24- or 32-bit pixels, rows padded to four bytes, cleared
// to 0; *bits gets its first row in memory. The section handle and offset must
// be null and 0. Null for other formats, sizes of 0 or beyond 16384 pixels a side.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                         void* section, uint32_t offset);
// Draws count UTF-16 units at (x, y) by the context's alignment in its text
// colour, over a background cell in the background colour when the mode is
// OPAQUE; dx, when given, holds each character's advance. Characters are
// anti-aliased. False without a selected bitmap.
BOOL ExtTextOutW(HDC dc, int32_t x, int32_t y, UINT options, const RECT* rect,
                 const char16_t* string, UINT count, const int32_t* dx);

// What the stand-in has made, for tests of the callers' reuse of objects.
struct GdiCounters {
  int32_t fontsCreated;
  int32_t bitmapsCreated;
  int32_t objectsAlive;  // fonts, bitmaps and contexts not yet deleted
};
GdiCounters GetGdiCounters();

// Replaces the face files that fonts are made from (first that opens wins);
// null restores the system's list. The list must outlive its use.
void SetSystemFontFiles(const char* const* paths, int32_t count);

}  // namespace gdi
}  // namespace vz

#endif
