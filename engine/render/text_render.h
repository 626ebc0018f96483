#ifndef VZ_ENGINE_RENDER_TEXT_RENDER_H
#define VZ_ENGINE_RENDER_TEXT_RENDER_H

// Drawing text objects for the page walk, and collecting the glyph outlines
// of clipping text.

namespace vz {

class Font;
class Matrix;
class PathData;
class RenderStatus;
class TextObject;

// Draws the object, or with clipPath adds its glyph outlines (in device
// space) to that path without painting. False when a path could not be drawn.
bool RenderTextObject(RenderStatus* status, const TextObject* text, PathData* clipPath);

// Text in a Pattern colour: the glyph outlines as one path painted by the
// path walk, which fills and strokes patterns.
void RenderPatternText(RenderStatus* status, const TextObject* text, Font* font, float fontSize,
                       const Matrix& textMatrix, bool fill, bool stroke);

// Text of a Type 3 font: glyphs that are content are drawn as content in the
// glyph's space, image glyphs as cached masks in the fill colour.
void RenderType3Text(RenderStatus* status, const TextObject* text);

}  // namespace vz

#endif
