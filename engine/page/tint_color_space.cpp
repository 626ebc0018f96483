/*
 * Runs tints through the tint transform and hands its outputs to the alternate space, which gives
 * the RGB colour.
 */
#include "engine/page/tint_color_space.h"

#include "engine/core/base/memory.h"
#include "engine/page/pdf_function.h"

namespace vz {

TintColorSpace::~TintColorSpace() {
  ReleaseColorSpace(alternate_);
  Delete(transform_);
}

void TintColorSpace::GetDefaultValue(int32_t, float& value, float& min, float& max) const {
  value = 1;
  min = 0;
  max = 1;
}

bool TintColorSpace::TintToRGB(const float* tints, int32_t count, float& r, float& g,
                               float& b) const {
  // The count limit keeps the copy below inside inputs, whose size is fixed.
  if (!transform_ || !alternate_ || count > kMaxFunctionValues) return false;
  float inputs[kMaxFunctionValues] = {};
  for (int32_t i = 0; i < count; ++i) inputs[i] = tints[i];
  float outputs[kMaxColorComponents] = {};
  int32_t written = 0;
  if (!transform_->Call(inputs, count, outputs, written) || written < 1) return false;
  return alternate_->GetRGB(outputs, r, g, b);
}

}  // namespace vz
