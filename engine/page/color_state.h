#ifndef VZ_ENGINE_PAGE_COLOR_STATE_H
#define VZ_ENGINE_PAGE_COLOR_STATE_H

// The colour piece of the graphics state: fill and stroke colours with their
// packed RGB (red | green << 8 | blue << 16, or -1 when the colour cannot be
// painted).

#include <cstdint>

#include "engine/page/color_value.h"
#include "engine/page/shared_ref.h"

namespace vz {

class Pattern;

class ColorState : public SharedBlock {
 public:
  // Unset colours: no spaces, packed -1 (the caller's state stands in).
  ColorState() = default;
  ColorState(const ColorState& other);
  ColorState& operator=(const ColorState&) = delete;
  ~ColorState() = default;

  // Both colours DeviceGray black.
  void SetDefaults();

  ColorValue fillColor;
  int32_t fillRGB = kNoPackedColor;
  ColorValue strokeColor;
  int32_t strokeRGB = kNoPackedColor;
};

class ColorStateRef : public SharedRef<ColorState> {
 public:
  // With a space, the colour takes it; then its components are set. Returns
  // the packed RGB (-1 when it cannot be painted or without memory).
  int32_t SetFillColor(const ColorSpace* space, const float* components);
  int32_t SetStrokeColor(const ColorSpace* space, const float* components);
  // A pattern with the components of its underlying colour.
  int32_t SetFillPattern(Pattern* pattern, const float* components, int32_t count);
  int32_t SetStrokePattern(Pattern* pattern, const float* components, int32_t count);
};

}  // namespace vz

#endif
