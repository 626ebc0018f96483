#ifndef VZ_VIEWER_HOST_FONT_PROVIDER_H
#define VZ_VIEWER_HOST_FONT_PROVIDER_H

#include "engine/page/external_font_provider.h"

namespace vz {

// Glyphs of fonts without a font program, from the host's glyphBox and
// renderGlyph callbacks. No data of its own: it reads the current HostServices.
class HostFontProvider final : public ExternalFontProvider {
 public:
  // Largest glyph square asked of the host; text bigger than this draws nothing
  // rather than asking for a mask of unbounded size.
  static constexpr int32_t kMaxGlyphSize = 2048;

  int32_t GetCharset(const ByteString& baseFont, bool trueType, uint32_t flags, int32_t weight,
                     int32_t codePage, SubstFontInfo* info) override;
  GlyphBox GetGlyphBBox(int32_t charset, uint16_t glyph, Font* font, uint32_t charCode) override;
  int32_t RenderChar(int32_t charset, uint32_t glyph, Font* font, uint32_t charCode,
                     const Matrix* matrix, int32_t* format, int32_t* left, int32_t* top,
                     int32_t* width, int32_t* height, uint8_t** buffer, int32_t* pitch) override;
  PathData* GetGlyphPath(int32_t charset, uint16_t glyph, Font* font, uint32_t charCode) override;
};

}  // namespace vz

#endif
