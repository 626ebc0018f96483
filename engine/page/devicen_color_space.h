#ifndef VZ_ENGINE_PAGE_DEVICEN_COLOR_SPACE_H
#define VZ_ENGINE_PAGE_DEVICEN_COLOR_SPACE_H

// DeviceN: several colourants, shown through the tint transform in the
// alternate space.

#include "engine/page/color_space.h"

namespace vz {

class PdfFunction;

class DeviceNColorSpace : public ColorSpace {
 public:
  DeviceNColorSpace() : ColorSpace(kColorSpaceDeviceN, 0) {}
  ~DeviceNColorSpace() override;

  void GetDefaultValue(int32_t component, float& value, float& min, float& max) const override;
  // False when the tint transform fails or gives nothing; else the
  // alternate's answer.
  bool GetRGB(const float* components, float& r, float& g, float& b) const override;

  const ColorSpace* GetAlternate() const { return alternate_; }
  const PdfFunction* GetTintTransform() const { return transform_; }

 protected:
  // Needs 1 to 16 colourant names, an alternate that loads and a tint
  // transform that loads and takes that many inputs.
  bool Load(Document* document, const PdfArray* array, ColorSpaceLoadContext& context) override;

 private:
  ColorSpace* alternate_ = nullptr;   // owned
  PdfFunction* transform_ = nullptr;  // owned
};

}  // namespace vz

#endif
