#ifndef VZ_ENGINE_PAGE_EXTERNAL_FONT_PROVIDER_H
#define VZ_ENGINE_PAGE_EXTERNAL_FONT_PROVIDER_H

// The platform's glyph source for fonts that have neither an embedded program
// nor a substitute face. The font globals keep one provider (not owned); the
// engine asks it for boxes and coverage masks of such glyphs.

#include <cstdint>

namespace vz {

class ByteString;
class Font;
class Matrix;
class PathData;
struct SubstFontInfo;

// A glyph box: y up, in 1/1000 of the text size.
struct GlyphBox {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Mask format of RenderChar: 8-bit coverage, the only one.
constexpr int32_t kExternalGlyphMask8 = 1;

class ExternalFontProvider {
 public:
  // The charset kept in the font's SubstFontInfo and handed back to the other
  // operations.
  virtual int32_t GetCharset(const ByteString& baseFont, bool trueType, uint32_t flags,
                             int32_t weight, int32_t codePage, SubstFontInfo* info) = 0;

  virtual GlyphBox GetGlyphBBox(int32_t charset, uint16_t glyph, Font* font,
                                uint32_t charCode) = 0;

  // Nonzero when a mask was made: height rows of pitch bytes of coverage,
  // allocated through the engine's allocator and owned by the caller (MemFree).
  // left and top place its top-left corner relative to the glyph origin in
  // device pixels (top upward from the baseline). glyph is the font's glyph
  // value; for a font without a face, the character's Unicode value.
  virtual int32_t RenderChar(int32_t charset, uint32_t glyph, Font* font, uint32_t charCode,
                             const Matrix* matrix, int32_t* format, int32_t* left, int32_t* top,
                             int32_t* width, int32_t* height, uint8_t** buffer,
                             int32_t* pitch) = 0;

  // An outline owned by the caller, or null.
  virtual PathData* GetGlyphPath(int32_t charset, uint16_t glyph, Font* font,
                                 uint32_t charCode) = 0;

 protected:
  ExternalFontProvider() = default;
  ExternalFontProvider(const ExternalFontProvider&) = default;
  ExternalFontProvider& operator=(const ExternalFontProvider&) = default;
  // Providers are not deleted through this interface.
  ~ExternalFontProvider() = default;
};

}  // namespace vz

#endif
