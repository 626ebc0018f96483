/*
 * Renders a character as an 8-bit coverage mask by drawing it with GDI into a 24-bit memory bitmap
 * and copying one colour channel out. RenderChar checks the request, then DrawCharToDib gets a
 * font and a bitmap from SelectFont and SelectDib and draws. Both objects stay selected in one
 * device context, so a run of characters of the same size and charset reuses them. The glyph box
 * is fixed and no glyph path is offered.
 */
#include "engine/page/gdi_font_provider.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/numbers.h"

namespace vz {

namespace {

// The share of the square above the baseline: the em box's 780 of 1000.
int32_t BaselineOf(int32_t side) { return side * 780 / 1000; }

}  // namespace

GdiFontProvider::GdiFontProvider() {
  dc_ = gdi::CreateCompatibleDC(nullptr);
  if (dc_) {
    // White text on black lets each channel of a pixel be read directly as coverage.
    gdi::SetBkColor(dc_, 0);
    gdi::SetTextColor(dc_, 0xFFFFFF);
    // The y passed to ExtTextOutW is then the baseline itself rather than the top of the character
    // cell.
    gdi::SetTextAlign(dc_, gdi::TA_BASELINE);
  }
  gdi::BITMAPINFOHEADER& header = bitmapInfo_.bmiHeader;
  header.biSize = sizeof(gdi::BITMAPINFOHEADER);
  header.biPlanes = 1;
  // Three bytes a pixel, which the 3 * x and side * 3 arithmetic relies on; SelectDib fills in the
  // width and height.
  header.biBitCount = 24;
  header.biCompression = gdi::BI_RGB;
}

GdiFontProvider::~GdiFontProvider() {
  // The font and the bitmap must leave the device context before it is deleted.
  ReleaseFont();
  ReleaseDib();
  if (dc_) gdi::DeleteDC(dc_);
}

int32_t GdiFontProvider::GetCharsetForCodePage(int32_t codePage) {
  switch (codePage) {
    case 932: return gdi::SHIFTJIS_CHARSET;
    case 936: return gdi::GB2312_CHARSET;
    case 949: return gdi::HANGEUL_CHARSET;
    case 950: return gdi::CHINESEBIG5_CHARSET;
    default: return gdi::ANSI_CHARSET;
  }
}

int32_t GdiFontProvider::GetCharset(const ByteString&, bool, uint32_t, int32_t, int32_t codePage,
                                    SubstFontInfo*) {
  return GetCharsetForCodePage(codePage);
}

GlyphBox GdiFontProvider::GetGlyphBBox(int32_t, uint16_t, Font*, uint32_t) {
  GlyphBox box;
  box.left = 0;
  // The same split of the em as BaselineOf: 780 above the baseline and 220 below, with y growing
  // upwards, so top holds the lower value.
  box.top = -220;
  box.right = 1000;
  box.bottom = 780;
  return box;
}

int32_t GdiFontProvider::RenderChar(int32_t charset, uint32_t glyph, Font*, uint32_t,
                                    const Matrix* matrix, int32_t* format, int32_t* left,
                                    int32_t* top, int32_t* width, int32_t* height,
                                    uint8_t** buffer, int32_t* pitch) {
  const uint16_t c = static_cast<uint16_t>(glyph);
  if (c < 0x20 || c > 0xFFFC || !matrix) return 0;
  // The negated test also refuses NaN.
  if (!(matrix->a >= 0.5f && matrix->a < kMaxGlyphSize + 0.5f)) return 0;
  // The charset packs two values: 0x1180 gives character set 0x80 and pitch and family 0x11.
  const int32_t size = RoundNearest(matrix->a);
  if (size < 1 || !DrawCharToDib(charset & 0xFF, (charset >> 8) & 0xFF, size, c)) return 0;

  const int32_t side = size + 1;
  // Rows of both bitmaps are padded to 4 bytes: size 12 gives a side of 13, a mask pitch of 16 and
  // a DIB stride of 40.
  const int32_t maskPitch = (side + 3) & ~3;
  uint8_t* mask = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(maskPitch) * side));
  if (!mask) return 0;
  // The coverage is any one channel of the white-on-black pixels: blue, the first.
  const int32_t dibStride = (side * 3 + 3) & ~3;
  for (int32_t y = 0; y < side; ++y) {
    const uint8_t* pixel = dibPixels_ + static_cast<size_t>(y) * dibStride;
    uint8_t* row = mask + static_cast<size_t>(y) * maskPitch;
    for (int32_t x = 0; x < side; ++x) row[x] = pixel[3 * x];
    // The padding has no pixels behind it, so it is cleared rather than copied.
    memset(row + side, 0, maskPitch - side);
  }
  *format = kExternalGlyphMask8;
  *left = 0;
  *top = BaselineOf(side);
  *width = side;
  *height = side;
  *pitch = maskPitch;
  *buffer = mask;
  // The mask now belongs to the caller; the provider keeps no pointer to it.
  return 1;
}

PathData* GdiFontProvider::GetGlyphPath(int32_t, uint16_t, Font*, uint32_t) { return nullptr; }

bool GdiFontProvider::DrawCharToDib(int32_t charset, int32_t pitchAndFamily, int32_t size,
                                    uint16_t c) {
  if (!dc_ || !SelectFont(charset, pitchAndFamily, size) || !SelectDib(size)) return false;
  const int32_t side = size + 1;
  // A reused DIB still holds the previous character, so it is cleared before each drawing.
  memset(dibPixels_, 0, static_cast<size_t>((side * 3 + 3) & ~3) * side);
  const char16_t unit = static_cast<char16_t>(c);
  return gdi::ExtTextOutW(dc_, 0, BaselineOf(side), 0, nullptr, &unit, 1, nullptr) != 0;
}

bool GdiFontProvider::SelectFont(int32_t charset, int32_t pitchAndFamily, int32_t size) {
  if (font_ && charset == fontCharset_ && size == fontSize_ && pitchAndFamily == fontPitchAndFamily_)
    return true;
  ReleaseFont();
  // A negative height asks GDI for the em height rather than the cell height, so the em is size
  // pixels.
  logFont_.lfHeight = -size;
  logFont_.lfCharSet = static_cast<uint8_t>(charset);
  logFont_.lfFaceName[0] = 0;
  font_ = gdi::CreateFontIndirectW(&logFont_);
  if (!font_) return false;
  replacedFont_ = gdi::SelectObject(dc_, font_);
  // The keys are recorded only on success; after a failure they stay at -1 from ReleaseFont.
  fontCharset_ = charset;
  fontSize_ = size;
  fontPitchAndFamily_ = pitchAndFamily;
  return true;
}

bool GdiFontProvider::SelectDib(int32_t size) {
  if (dib_ && size == dibSize_) return true;
  ReleaseDib();
  bitmapInfo_.bmiHeader.biWidth = size + 1;
  // A negative height makes the DIB top-down, so the first row in memory is the top row of the
  // mask.
  bitmapInfo_.bmiHeader.biHeight = -(size + 1);
  void* bits = nullptr;
  dib_ = gdi::CreateDIBSection(dc_, &bitmapInfo_, gdi::DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib_) return false;
  replacedBitmap_ = gdi::SelectObject(dc_, dib_);
  // The pixels are part of the DIB and go away with it, so ReleaseDib clears this pointer too.
  dibPixels_ = static_cast<uint8_t*>(bits);
  dibSize_ = size;
  return true;
}

void GdiFontProvider::ReleaseFont() {
  if (!font_) return;
  // GDI does not delete an object that is still selected, so the earlier one is put back first.
  gdi::SelectObject(dc_, replacedFont_);
  gdi::DeleteObject(font_);
  font_ = nullptr;
  replacedFont_ = nullptr;
  fontCharset_ = fontSize_ = fontPitchAndFamily_ = -1;
}

void GdiFontProvider::ReleaseDib() {
  if (!dib_) return;
  gdi::SelectObject(dc_, replacedBitmap_);
  gdi::DeleteObject(dib_);
  dib_ = nullptr;
  replacedBitmap_ = nullptr;
  dibPixels_ = nullptr;
  dibSize_ = -1;
}

void RegisterGdiFontProvider() {
  // Built before the engine starts and destroyed at exit, as the platform's
  // fonts outlive every document.
  static GdiFontProvider provider;
  ModuleManager* modules = GetModuleManager();
  PageModule* page = modules ? modules->GetPageModule() : nullptr;
  // Without a page module nothing is installed, so the call has an effect only once that module
  // exists.
  if (page) page->SetExternalFontProvider(&provider);
}

}  // namespace vz
