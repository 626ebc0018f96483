#ifndef VZ_ENGINE_RENDER_FONT_GLYPH_CACHE_H
#define VZ_ENGINE_RENDER_FONT_GLYPH_CACHE_H

// Which glyph cache draws a font: its face's in the render data of the font's
// document (the render module's global data for fonts of no document), or
// for a font without a face the shared cache of its substitute's charset.
// Type 3 fonts have image-glyph caches of their own there.

namespace vz {

class Font;
class GlyphCache;
class Type3Font;
class Type3GlyphCache;

// Null when there is no render data or no memory.
GlyphCache* GetFontGlyphCache(Font* font);
// The image-glyph cache of a Type 3 font, from the same render data.
Type3GlyphCache* GetType3GlyphCache(Type3Font* font);

}  // namespace vz

#endif
