#ifndef VZ_ENGINE_PAGE_GDI_FONT_PROVIDER_H
#define VZ_ENGINE_PAGE_GDI_FONT_PROVIDER_H

// Glyphs of fonts that have neither an embedded program nor a substitute
// face, drawn one character at a time with the platform's own fonts through
// GDI into a memory bitmap. The engine installs one static instance; the
// viewer replaces it with its host's glyph callbacks.

#include "engine/page/external_font_provider.h"
#include "platform/gdi/gdi.h"

namespace vz {

class GdiFontProvider final : public ExternalFontProvider {
 public:
  // Masks are refused beyond this many pixels a side rather than asking GDI
  // for a bitmap of unbounded size.
  static constexpr int32_t kMaxGlyphSize = 2048;

  GdiFontProvider();
  ~GdiFontProvider();
  GdiFontProvider(const GdiFontProvider&) = delete;
  GdiFontProvider& operator=(const GdiFontProvider&) = delete;

  // The GDI character set of a code page: 932, 936, 949, 950 give the CJK sets, others ANSI.
  static int32_t GetCharsetForCodePage(int32_t codePage);

  // GetCharsetForCodePage of the code page; nothing else is read.
  int32_t GetCharset(const ByteString& baseFont, bool trueType, uint32_t flags, int32_t weight,
                     int32_t codePage, SubstFontInfo* info) override;
  // The em box 0, -220, 1000, 780 for every glyph.
  GlyphBox GetGlyphBBox(int32_t charset, uint16_t glyph, Font* font, uint32_t charCode) override;
  // A (s + 1)-pixel square mask of the character glyph at s = the matrix's a,
  // rounded; its top-left corner is 0 to the right of the origin and
  // (s + 1) * 780 / 1000 above the baseline. The charset's second byte is the
  // font's pitch and family.
  int32_t RenderChar(int32_t charset, uint32_t glyph, Font* font, uint32_t charCode,
                     const Matrix* matrix, int32_t* format, int32_t* left, int32_t* top,
                     int32_t* width, int32_t* height, uint8_t** buffer, int32_t* pitch) override;
  PathData* GetGlyphPath(int32_t charset, uint16_t glyph, Font* font, uint32_t charCode) override;

 private:
  // Draws c white on black at the baseline of the (s + 1)-pixel square DIB,
  // reusing the font and the DIB of the last call where they fit.
  bool DrawCharToDib(int32_t charset, int32_t pitchAndFamily, int32_t size, uint16_t c);
  bool SelectFont(int32_t charset, int32_t pitchAndFamily, int32_t size);
  bool SelectDib(int32_t size);
  void ReleaseFont();
  void ReleaseDib();

  gdi::HDC dc_ = nullptr;
  gdi::LOGFONTW logFont_ = {};
  gdi::BITMAPINFO bitmapInfo_ = {};
  gdi::HFONT font_ = nullptr;
  gdi::HGDIOBJ replacedFont_ = nullptr;
  int32_t fontCharset_ = -1;
  int32_t fontSize_ = -1;
  int32_t fontPitchAndFamily_ = -1;
  gdi::HBITMAP dib_ = nullptr;
  gdi::HGDIOBJ replacedBitmap_ = nullptr;
  uint8_t* dibPixels_ = nullptr;
  int32_t dibSize_ = -1;
};

// Installs the static provider in the page module's font globals.
void RegisterGdiFontProvider();

}  // namespace vz

#endif
