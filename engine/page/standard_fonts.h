#ifndef VZ_ENGINE_PAGE_STANDARD_FONTS_H
#define VZ_ENGINE_PAGE_STANDARD_FONTS_H

// The standard 14 fonts: recognising their names and their standard widths.

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

// Standard indices (canonical numbering).
constexpr int32_t kStandardCourierFirst = 0;  // 0-3: the Courier family
constexpr int32_t kStandardCourierLast = 3;
constexpr int32_t kStandardSymbol = 12;
constexpr int32_t kStandardZapfDingbats = 13;

// The standard index 0-13 of a name or one of its aliases, -1 when none. On a
// hit the name becomes the canonical one.
int32_t IdentifyStandardFont(ByteString& baseFont);

// The canonical name of a standard index, or null.
const char* StandardFontName(int32_t index);

// The standard width of a glyph of a standard font; false when the font's
// metrics do not name the glyph.
bool GetStandardGlyphWidth(int32_t index, const char* glyphName, int32_t* width);

}  // namespace vz

#endif
