#ifndef VZ_ENGINE_DATA_BUILTIN_FONT_PROGRAMS_H
#define VZ_ENGINE_DATA_BUILTIN_FONT_PROGRAMS_H

// The bare CFF programs that stand in for the standard 14 fonts when a document
// does not embed them (made by make_data.py from freely licensed fonts).

#include <cstdint>

namespace vz {

struct BuiltinFontProgram {
  const uint8_t* data;
  uint32_t size;
};

// By the built-in mapper's slot: Courier, Courier-Bold, Courier-BoldOblique,
// Courier-Oblique, Helvetica, Helvetica-Bold, Helvetica-BoldOblique,
// Helvetica-Oblique, Times-Roman, Times-Bold, Times-BoldItalic, Times-Italic,
// Symbol, ZapfDingbats. Bold slots share the upright or italic program.
extern const BuiltinFontProgram kBuiltinFontPrograms[14];

// The names of the eight distinct programs (mono, mono italic, sans, sans
// italic, serif, serif italic, symbol, dingbats).
extern const char* const kBuiltinProgramNames[8];

}  // namespace vz

#endif
