#ifndef VZ_ENGINE_RENDER_EXTERNAL_GLYPH_H
#define VZ_ENGINE_RENDER_EXTERNAL_GLYPH_H

// Masks of fonts without a face, from the platform's ExternalFontProvider. The
// provider draws upright glyphs at a square size unless the font's substitute
// says it takes the whole matrix; quarter turns and mirrors are then made here.

#include <cstdint>

namespace vz {

class Font;
class GlyphBitmap;
class Matrix;

// A new mask, or null: for spaces, a degenerate or oversized matrix, no
// provider, or a provider that draws nothing. glyph is the font's glyph value
// (the character for fonts without a face).
GlyphBitmap* RenderExternalGlyph(Font* font, int32_t glyph, uint32_t charCode,
                                 const Matrix& matrix);

}  // namespace vz

#endif
