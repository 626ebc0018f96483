#ifndef VZ_ENGINE_RENDER_CONTRAST_TABLES_H
#define VZ_ENGINE_RENDER_CONTRAST_TABLES_H

// Coverage curves that lift light, thin LCD glyphs: table j stretches the
// coverage range 0..255-16j to 0..255 and saturates above it; table 0 is the
// identity.

#include <cstdint>

namespace vz {

constexpr int32_t kContrastTableCount = 16;

// Table v / 16 for a darkness value v in 0-255 (out-of-range values are clamped).
const uint8_t* ContrastTable(int32_t v);

}  // namespace vz

#endif
