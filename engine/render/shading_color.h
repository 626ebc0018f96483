#ifndef VZ_ENGINE_RENDER_SHADING_COLOR_H
#define VZ_ENGINE_RENDER_SHADING_COLOR_H

// Colours of shadings: function values through the colour space to RGB, and
// RGB to bytes that stay in range whatever a function or colour space gave.

#include <cstdint>

namespace vz {

struct ShadingTarget;

// Colour components a shading's space may have.
constexpr int32_t kMaxShadingComponents = 32;

// The functions (each one's outputs after the previous one's) or, without
// functions, the inputs themselves, through the colour space. A function or
// conversion that fails gives black rather than whatever it left behind.
void EvaluateShadingColor(const ShadingTarget& target, const float* inputs, int32_t inputCount,
                          float& r, float& g, float& b);

// value × 255 truncated, clamped to 0..255 (NaN gives 0).
inline int ColorByte(double value) {
  if (!(value > 0)) return 0;
  if (value >= 1) return 255;
  return static_cast<int>(value * 255);
}
// value × 255 rounded to nearest, clamped the same way.
inline int ColorByteRounded(double value) {
  if (!(value > 0)) return 0;
  if (value >= 1) return 255;
  return static_cast<int>(value * 255 + 0.5);
}

}  // namespace vz

#endif
