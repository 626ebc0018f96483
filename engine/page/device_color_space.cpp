#include "engine/page/device_color_space.h"

namespace vz {

namespace {

int32_t DeviceComponents(ColorSpaceFamily family) {
  return family == kColorSpaceDeviceGray ? 1 : family == kColorSpaceDeviceRGB ? 3 : 4;
}

}  // namespace

DeviceColorSpace::DeviceColorSpace(ColorSpaceFamily family)
    : ColorSpace(family, DeviceComponents(family)) {}

bool DeviceColorSpace::GetRGB(const float* c, float& r, float& g, float& b) const {
  switch (GetFamily()) {
    case kColorSpaceDeviceGray:
      r = g = b = c[0];
      return true;
    case kColorSpaceDeviceRGB:
      r = c[0];
      g = c[1];
      b = c[2];
      return true;
    default:
      CmykToRgb(c[0], c[1], c[2], c[3], r, g, b);
      return true;
  }
}

void DeviceColorSpace::TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels,
                                          int32_t, int32_t) const {
  switch (GetFamily()) {
    case kColorSpaceDeviceGray: GrayToBgrLine(dest, src, pixels); break;
    case kColorSpaceDeviceRGB: RgbToBgrLine(dest, src, pixels); break;
    default: CmykToBgrLine(dest, src, pixels); break;
  }
}

void GrayToBgrLine(uint8_t* dest, const uint8_t* src, int32_t pixels) {
  // Backwards, so that a row converted in place (dest == src) reads each grey
  // byte before overwriting it.
  for (int32_t i = pixels - 1; i >= 0; --i) {
    uint8_t v = src[i];
    dest[3 * i] = v;
    dest[3 * i + 1] = v;
    dest[3 * i + 2] = v;
  }
}

void CmykToBgrLine(uint8_t* dest, const uint8_t* src, int32_t pixels) {
  for (int32_t i = 0; i < pixels; ++i) {
    uint8_t r, g, b;
    CmykToRgb(src[4 * i], src[4 * i + 1], src[4 * i + 2], src[4 * i + 3], r, g, b);
    dest[3 * i] = b;
    dest[3 * i + 1] = g;
    dest[3 * i + 2] = r;
  }
}

}  // namespace vz
