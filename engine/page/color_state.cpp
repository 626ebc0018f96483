/*
 * Changes the fill and stroke colours of the graphics state while keeping their packed RGB in
 * step. Each setter on the reference first gets a state to write to from GetModify, then updates
 * the colour value and recomputes the packed number from it. Fill and stroke share two helpers and
 * differ only in the members they pass.
 */
#include "engine/page/color_state.h"

namespace vz {

namespace {

int32_t SetColor(ColorValue& color, int32_t& packed, const ColorSpace* space,
                 const float* components) {
  // A null space keeps the current one, so the components are then read by the count of the space
  // set earlier.
  if (space) color.SetColorSpace(space);
  color.SetComponents(components);
  packed = color.GetPackedRGB();
  return packed;
}

int32_t SetPattern(ColorValue& color, int32_t& packed, Pattern* pattern, const float* components,
                   int32_t count) {
  color.SetPattern(pattern, components, count);
  packed = color.GetPackedRGB();
  return packed;
}

}  // namespace

ColorState::ColorState(const ColorState& other)
    : SharedBlock(other), fillRGB(other.fillRGB), strokeRGB(other.strokeRGB) {
  // ColorValue has no copy constructor, so both colours start empty and Copy gives each a buffer
  // of its own; sharing one would free it twice.
  fillColor.Copy(other.fillColor);
  strokeColor.Copy(other.strokeColor);
}

void ColorState::SetDefaults() {
  const ColorSpace* gray = GetStockColorSpace(kColorSpaceDeviceGray);
  const float black = 0;
  fillColor.SetColorSpace(gray);
  fillColor.SetComponents(&black);
  strokeColor.SetColorSpace(gray);
  strokeColor.SetComponents(&black);
  // Black packs to 0 | 0 << 8 | 0 << 16 = 0, so no conversion is needed.
  fillRGB = 0;
  strokeRGB = 0;
}

int32_t ColorStateRef::SetFillColor(const ColorSpace* space, const float* components) {
  ColorState* state = GetModify();
  if (!state) return kNoPackedColor;
  return SetColor(state->fillColor, state->fillRGB, space, components);
}

int32_t ColorStateRef::SetStrokeColor(const ColorSpace* space, const float* components) {
  ColorState* state = GetModify();
  if (!state) return kNoPackedColor;
  return SetColor(state->strokeColor, state->strokeRGB, space, components);
}

int32_t ColorStateRef::SetFillPattern(Pattern* pattern, const float* components, int32_t count) {
  ColorState* state = GetModify();
  if (!state) return kNoPackedColor;
  return SetPattern(state->fillColor, state->fillRGB, pattern, components, count);
}

int32_t ColorStateRef::SetStrokePattern(Pattern* pattern, const float* components,
                                        int32_t count) {
  ColorState* state = GetModify();
  if (!state) return kNoPackedColor;
  return SetPattern(state->strokeColor, state->strokeRGB, pattern, components, count);
}

}  // namespace vz
