#ifndef VZ_ENGINE_RENDER_BLEND_H
#define VZ_ENGINE_RENDER_BLEND_H

// The separable blend modes of PDF transparency, one 8-bit channel at a time.
// Every division truncates.

#include <cstdint>

namespace vz {

// Blend mode codes as the graphics state stores them.
enum BlendModeCode : int32_t {
  BlendNormal = 0,
  BlendMultiply = 1,
  BlendScreen = 2,
  BlendOverlay = 3,
  BlendDarken = 4,
  BlendLighten = 5,
  BlendColorDodge = 6,
  BlendColorBurn = 7,
  BlendHardLight = 8,
  BlendSoftLight = 9,
  BlendDifference = 10,
  BlendExclusion = 11,
};

// 255 * D(i / 255) of the SoftLight function: D(x) = ((16x - 12)x + 4)x up to
// x = 0.25, sqrt(x) above.
extern const uint8_t SoftLightTable[256];

// One channel of B(backdrop, source); Normal and unknown modes give the source.
int BlendChannel(int mode, int backdrop, int source);

// (30 red + 59 green + 11 blue) / 100.
inline int GreyLevel(int red, int green, int blue) {
  return (30 * red + 59 * green + 11 * blue) / 100;
}

}  // namespace vz

#endif
