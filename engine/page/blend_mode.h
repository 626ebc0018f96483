#ifndef VZ_ENGINE_PAGE_BLEND_MODE_H
#define VZ_ENGINE_PAGE_BLEND_MODE_H

// The codes of blend modes and rendering intents, chosen by name.

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

enum BlendMode : int32_t {
  kBlendUnsupported = -1,
  kBlendNormal = 0,  // also Compatible
  kBlendMultiply = 1,
  kBlendScreen = 2,
  kBlendOverlay = 3,
  kBlendDarken = 4,
  kBlendLighten = 5,
  kBlendColorDodge = 6,
  kBlendColorBurn = 7,
  kBlendHardLight = 8,
  kBlendSoftLight = 9,
  kBlendDifference = 10,
  kBlendExclusion = 11,
};

// The separable blend modes by name. Any other name (the non-separable
// Hue, Saturation, Color and Luminosity among them) is reported once per
// call ("Unsupported Blend Type") and gives kBlendUnsupported.
BlendMode GetBlendType(ByteStringView name);

enum RenderingIntent : int32_t {
  kIntentRelativeColorimetric = 0,  // and any other name
  kIntentAbsoluteColorimetric = 1,
  kIntentSaturation = 2,
  kIntentPerceptual = 3,
};

RenderingIntent GetRenderingIntent(ByteStringView name);

}  // namespace vz

#endif
