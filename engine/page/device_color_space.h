#ifndef VZ_ENGINE_PAGE_DEVICE_COLOR_SPACE_H
#define VZ_ENGINE_PAGE_DEVICE_COLOR_SPACE_H

// DeviceGray, DeviceRGB and DeviceCMYK: no parameters; these are the stock
// spaces.

#include "engine/page/color_space.h"

namespace vz {

class DeviceColorSpace : public ColorSpace {
 public:
  // family: kColorSpaceDeviceGray, kColorSpaceDeviceRGB or kColorSpaceDeviceCMYK.
  explicit DeviceColorSpace(ColorSpaceFamily family);

  bool GetRGB(const float* components, float& r, float& g, float& b) const override;
  void TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t width,
                          int32_t height) const override;
};

// Rows of the device families as B,G,R, shared with the Cal spaces.
void GrayToBgrLine(uint8_t* dest, const uint8_t* src, int32_t pixels);
void CmykToBgrLine(uint8_t* dest, const uint8_t* src, int32_t pixels);

}  // namespace vz

#endif
