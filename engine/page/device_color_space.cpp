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

namespace {

// 255 - ink - k, or 0 when the inks add up to more than 255 (without a branch).
inline uint8_t Complement(int32_t ink, int32_t k) {
  int32_t v = 255 - ink - k;
  return static_cast<uint8_t>(v & ~(v >> 31));
}

}  // namespace

void CmykToBgrLine(uint8_t* dest, const uint8_t* src, int32_t pixels) {
  // Each pixel is read whole before its bytes are written, so a row may be
  // converted in place.
  for (int32_t i = 0; i < pixels; ++i, src += 4, dest += 3) {
    const int32_t c = src[0], m = src[1], y = src[2], k = src[3];
    dest[0] = Complement(y, k);
    dest[1] = Complement(m, k);
    dest[2] = Complement(c, k);
  }
}

}  // namespace vz
