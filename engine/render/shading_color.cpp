/*
 * Turns a shading parameter or a set of inputs into one RGB colour, gathering components from the
 * functions or straight from the inputs before the colour space converts them.
 */
#include "engine/render/shading_color.h"

#include "engine/page/color_space.h"
#include "engine/page/pdf_function.h"
#include "engine/render/shading_render.h"

namespace vz {

void EvaluateShadingColor(const ShadingTarget& target, const float* inputs, int32_t inputCount,
                          float& r, float& g, float& b) {
  r = g = b = 0;
  // Zero-filled, so components that the functions or inputs do not supply reach the colour space
  // as 0.
  float components[kMaxShadingComponents + kMaxFunctionValues] = {};
  int32_t count = 0;
  if (target.functionCount > 0) {
    for (int32_t f = 0; f < target.functionCount && count < kMaxShadingComponents; ++f) {
      const PdfFunction* function = target.functions[f];
      if (!function) continue;
      // Each call clips its own copy of the inputs to its Domain.
      float in[kMaxFunctionValues] = {};
      for (int32_t i = 0; i < inputCount && i < kMaxFunctionValues; ++i) in[i] = inputs[i];
      float out[kMaxFunctionValues] = {};
      int32_t outCount = 0;
      // Components already gathered from earlier functions are dropped, and r, g and b keep the
      // black set on entry.
      if (!function->Call(in, inputCount, out, outCount)) return;
      for (int32_t i = 0; i < outCount && count < kMaxShadingComponents; ++i)
        components[count++] = out[i];
    }
  } else {
    for (int32_t i = 0; i < inputCount && i < kMaxShadingComponents; ++i)
      components[count++] = inputs[i];
  }
  if (!target.colorSpace || target.colorSpace->CountComponents() > kMaxShadingComponents) return;
  if (!target.colorSpace->GetRGB(components, r, g, b)) r = g = b = 0;
}

}  // namespace vz
