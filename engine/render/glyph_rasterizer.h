#ifndef VZ_ENGINE_RENDER_GLYPH_RASTERIZER_H
#define VZ_ENGINE_RENDER_GLYPH_RASTERIZER_H

// Glyph masks from a FreeType face: the outline loaded at 64 pixels per em
// under the glyph matrix, rasterised by FreeType, and its coverage turned into
// what text compositing expects (grey, filtered LCD sub-pixels, or 1-bit).

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace vz {

class Font;
class GlyphBitmap;
class Matrix;

// A new mask, or null. Glyphs of at most two pixels each way get a grey box
// instead of a rasterisation; glyphs beyond kMaxGlyphMaskPixels get nothing.
// width is the PDF width of the character for fonts drawn by a substitute
// face (0 otherwise): the glyph is fitted to it.
GlyphBitmap* RenderFaceGlyph(FT_Face face, const Font* font, int32_t glyph,
                             const Matrix& matrix, int32_t antiAlias, int32_t width = 0);

// The mask of a FreeType bitmap in the given anti-alias mode, placed at
// (left, top); null for an empty or unsupported bitmap.
GlyphBitmap* MaskFromFreeTypeBitmap(const FT_Bitmap& bitmap, int32_t left, int32_t top,
                                    int32_t antiAlias);

// Loads the glyph's outline into the face's slot at the face's current size
// and transform. A program whose hinting instructions fail (subsetting often
// breaks them) is loaded again unhinted, as other renderers draw it.
bool LoadOutline(FT_Face face, int32_t glyph);

// A Mask8 of width x height filled with half coverage: what stands in for
// glyphs too small to rasterise. Null when either side is below 1.
GlyphBitmap* NewPlaceholderMask(int32_t width, int32_t height, int32_t left, int32_t top);

}  // namespace vz

#endif
