#ifndef VZ_ENGINE_DATA_STANDARD_FONT_TABLES_H
#define VZ_ENGINE_DATA_STANDARD_FONT_TABLES_H

// Names and widths of the standard 14 fonts (made by make_data.py).

#include <cstdint>

namespace vz {

// Canonical names by standard index: Courier, Courier-Bold,
// Courier-BoldOblique, Courier-Oblique, Helvetica, Helvetica-Bold,
// Helvetica-BoldOblique, Helvetica-Oblique, Times-Roman, Times-Bold,
// Times-Italic, Times-BoldItalic, Symbol, ZapfDingbats.
extern const char* const kStandardFontNames[14];

struct StandardFontAlias {
  const char* name;
  int32_t index;
};

// The 77 names under which the standard fonts appear, sorted in byte order.
extern const StandardFontAlias kStandardFontAliases[77];

struct StandardGlyphWidth {
  const char* name;
  int32_t width;  // 1/1000 of the text size
};

struct StandardWidthTable {
  const StandardGlyphWidth* entries;  // sorted by name in byte order
  int32_t count;
};

// The standard metrics' advance widths by standard index.
extern const StandardWidthTable kStandardFontWidths[14];

}  // namespace vz

#endif
