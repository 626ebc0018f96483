#ifndef VZ_ENGINE_RENDER_FONT_GLYPH_CACHE_H
#define VZ_ENGINE_RENDER_FONT_GLYPH_CACHE_H

// Which glyph cache draws a font: its face's in the render data of the font's
// document (the render module's global data for fonts of no document), or
// for a font without a face the shared cache of its substitute's charset.

namespace vz {

class Font;
class GlyphCache;

// Null when there is no render data or no memory.
GlyphCache* GetFontGlyphCache(Font* font);

}  // namespace vz

#endif
