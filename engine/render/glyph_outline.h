#ifndef VZ_ENGINE_RENDER_GLYPH_OUTLINE_H
#define VZ_ENGINE_RENDER_GLYPH_OUTLINE_H

// Glyph outlines as paths in em units (1.0 = one em, y up): from the font's
// face, or from the external provider for a font without one.

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace vz {

class Font;
class PathData;

// A new path owned by the caller, or null (no glyph, no points, no provider).
// width is the PDF width of the character for fonts drawn by a substitute
// face (0 otherwise): the outline is fitted to it.
PathData* BuildGlyphPath(Font* font, uint32_t charCode, int32_t width);

// The path of a FreeType outline in 26.6 units at 64 pixels per em, or null
// when it has no points: quadratic arcs become cubic ones, and contours that
// are a single point are dropped.
PathData* PathFromOutline(const FT_Outline& outline);

}  // namespace vz

#endif
