#ifndef VZ_ENGINE_RENDER_RENDER_OPTIONS_H
#define VZ_ENGINE_RENDER_RENDER_OPTIONS_H

// What a render is asked to do beyond drawing the content: a colour scheme
// for low-vision reading and a few flags for text, images and optional
// content. Copied by value into every render context.

#include <cstdint>

namespace vz {

enum ColorSchemeMode : int32_t {
  kColorSchemeNone = 0,
  kColorSchemeRamp = 1,           // grey level mapped from the dark to the light colour
  kColorSchemeReplaceExtremes = 2,  // near-black and near-white replaced
  kColorSchemeAllWhite = 3,       // everything opaque white (coverage masks)
};

enum RenderOptionFlags : uint32_t {
  kRenderLcdText = 0x1,           // sub-pixel text may be used
  kRenderNoDeviceText = 0x2,      // text never goes to the driver as device text
  kRenderImageFlag = 0x4,         // handed to image drawing
  kRenderPrintContent = 0x8,      // optional content judged in its print state
  kRenderLcdSwapped = 0x10,       // sub-pixels in swapped order
};

class RenderOptions {
 public:
  RenderOptions() = default;

  int32_t colorMode = kColorSchemeNone;
  // Packed 0x00BBGGRR, red in the low byte.
  uint32_t lightColor = 0;
  uint32_t darkColor = 0;
  uint32_t flags = kRenderLcdText | kRenderImageFlag;
  uint32_t spare = 0;
};

// The colour a path or text is painted in under the options' scheme; without
// options, or with mode 0, argb as it is. Alpha is always kept except in
// mode 3, which gives opaque white.
uint32_t ApplyColorScheme(const RenderOptions* options, uint32_t argb);

}  // namespace vz

#endif
