#ifndef VZ_ENGINE_PAGE_GLYPH_NAMES_H
#define VZ_ENGINE_PAGE_GLYPH_NAMES_H

#include <cstdint>

namespace vz {

// The Unicode value (low 16 bits) of a glyph name: uniXXXX, uXXXX to uXXXXXX
// (upper-case hexadecimal digits), or a name of the glyph list; a suffix after
// a period is ignored. 0 for any other name and for null.
uint16_t GlyphNameToUnicode(const char* name);

}  // namespace vz

#endif
