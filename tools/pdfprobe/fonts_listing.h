#ifndef VZ_TOOLS_PDFPROBE_FONTS_LISTING_H
#define VZ_TOOLS_PDFPROBE_FONTS_LISTING_H

#include <cstdio>

namespace vz {
class Document;
}

// The fonts of every page's resources (inherited ones and those of the forms
// the pages use), one font after the other in object-number order:
//   font <objnum> <Type1|TrueType|Type3|CID> <base font> <embedded 0|1>
// then, for simple fonts, for each code from FirstChar to LastChar (0-255 when
// absent) that has a glyph:
//   code <code> <glyph index> <width in 1/1000> <U+XXXX or ->
// The base font is "-" when empty; bytes outside ! to ~ and '#' are written
// as #xx.
void PrintFontsListing(vz::Document* document, std::FILE* out);

#endif
