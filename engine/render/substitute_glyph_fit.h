#ifndef VZ_ENGINE_RENDER_SUBSTITUTE_GLYPH_FIT_H
#define VZ_ENGINE_RENDER_SUBSTITUTE_GLYPH_FIT_H

// A font that the document did not embed is drawn with a substitute face
// whose glyphs have their own widths and weight. Each glyph is widened or
// narrowed to the width the document gives its character, so that words keep
// their length and lines their spacing whatever the substitute's proportions;
// its stems are thickened for bold styles (drawn from the regular programs)
// and corrected where a program is heavier than the fonts it stands for.

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace vz {

class Font;

// The horizontal scale that fits the glyph of the face to width (1/1000 of
// the text size; 0 when the font's widths do not apply); 1 when there is
// nothing to fit: an embedded program, no width, or a glyph without advance.
float SubstituteWidthScale(FT_Face face, const Font* font, int32_t glyph, int32_t width);

// How much the stems of a substitute glyph grow (or, below 0, shrink) in all,
// in 26.6 units of an outline whose em is emUnits; bold grows by at least
// minBold. 0 for fonts that are not substituted.
FT_Pos SubstituteStemStrength(FT_Face face, const Font* font, double emUnits, FT_Pos minBold);

}  // namespace vz

#endif
