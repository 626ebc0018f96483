#ifndef VZ_ENGINE_RENDER_BLEND_H
#define VZ_ENGINE_RENDER_BLEND_H

// The separable blend modes of PDF transparency, one 8-bit channel at a time.
// Every division truncates.

#include <cstdint>

#include "engine/page/blend_mode.h"

namespace vz {

// 255 * D(i / 255) of the SoftLight function: D(x) = ((16x - 12)x + 4)x up to
// x = 0.25, sqrt(x) above.
extern const uint8_t SoftLightTable[256];

// One channel of B(backdrop, source); Normal and unknown modes give the source.
int BlendChannel(BlendMode mode, int backdrop, int source);

// (30 red + 59 green + 11 blue) / 100.
inline int GreyLevel(int red, int green, int blue) {
  return (30 * red + 59 * green + 11 * blue) / 100;
}

}  // namespace vz

#endif
