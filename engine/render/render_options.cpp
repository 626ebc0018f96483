#include "engine/render/render_options.h"

#include "engine/core/bitmap/bitmap.h"

namespace vz {

namespace {

// Colours near black or white whose channels stay close to their grey level.
constexpr int kDarkLimit = 34;
constexpr int kLightLimit = 222;
constexpr int kGreyDistanceLimit = 20;

int Channel(uint32_t packed, int shift) { return static_cast<int>((packed >> shift) & 0xFF); }

}  // namespace

uint32_t ApplyColorScheme(const RenderOptions* options, uint32_t argb) {
  if (!options || options->colorMode == kColorSchemeNone) return argb;
  if (options->colorMode == kColorSchemeAllWhite) return 0xFFFFFFFFu;
  int a, r, g, b;
  ArgbDecode(argb, a, r, g, b);
  const int level = (59 * g + 30 * r + 11 * b) / 100;
  if (options->colorMode == kColorSchemeReplaceExtremes) {
    const int distance =
        (b - level) * (b - level) + (g - level) * (g - level) + (r - level) * (r - level);
    if (distance < kGreyDistanceLimit) {
      if (level <= kDarkLimit) return ArgbEncode(a, options->darkColor);
      if (level >= kLightLimit) return ArgbEncode(a, options->lightColor);
    }
    return argb;
  }
  // The ramp: black becomes the dark colour and white the light one.
  auto ramp = [&](int shift) {
    const int dark = Channel(options->darkColor, shift);
    const int light = Channel(options->lightColor, shift);
    return dark + (light - dark) * level / 255;
  };
  return ArgbMake(a, ramp(0), ramp(8), ramp(16));
}

}  // namespace vz
