#ifndef VZ_ENGINE_PAGE_DEVICEN_COLOR_SPACE_H
#define VZ_ENGINE_PAGE_DEVICEN_COLOR_SPACE_H

// DeviceN: several colourants, shown through the tint transform in the
// alternate space.

#include "engine/page/tint_color_space.h"

namespace vz {

class DeviceNColorSpace : public TintColorSpace {
 public:
  DeviceNColorSpace() : TintColorSpace(kColorSpaceDeviceN, 0) {}

  // False when the tint transform fails or gives nothing; else the
  // alternate's answer.
  bool GetRGB(const float* components, float& r, float& g, float& b) const override;

 protected:
  // Needs 1 to 16 colourant names, an alternate that loads and a tint
  // transform that loads and takes that many inputs.
  bool Load(Document* document, const PdfArray* array, ColorSpaceLoadContext& context) override;
};

}  // namespace vz

#endif
