#ifndef VZ_ENGINE_DATA_GLYPH_LIST_H
#define VZ_ENGINE_DATA_GLYPH_LIST_H

// The glyph list: glyph names and their Unicode values, sorted by name in byte
// order, with the ZapfDingbats names (made by make_data.py). A name with
// several values keeps the first.

#include <cstdint>

namespace vz {

struct GlyphListEntry {
  const char* name;
  uint16_t unicode;
};

extern const GlyphListEntry kGlyphList[];
extern const int32_t kGlyphListCount;

}  // namespace vz

#endif
