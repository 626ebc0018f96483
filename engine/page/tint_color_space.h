#ifndef VZ_ENGINE_PAGE_TINT_COLOR_SPACE_H
#define VZ_ENGINE_PAGE_TINT_COLOR_SPACE_H

// What Separation and DeviceN share: colourant tints (each 1 by default, in
// 0..1) shown through a tint transform in an alternate space, both owned.

#include "engine/page/color_space.h"

namespace vz {

class PdfFunction;

class TintColorSpace : public ColorSpace {
 public:
  ~TintColorSpace() override;

  void GetDefaultValue(int32_t component, float& value, float& min, float& max) const override;

  const ColorSpace* GetAlternate() const { return alternate_; }
  const PdfFunction* GetTintTransform() const { return transform_; }

 protected:
  TintColorSpace(ColorSpaceFamily family, int32_t components) : ColorSpace(family, components) {}

  // The alternate's colour for the tints: false when the transform fails or
  // gives nothing (components it does not give are 0 for the alternate).
  bool TintToRGB(const float* tints, int32_t count, float& r, float& g, float& b) const;

  ColorSpace* alternate_ = nullptr;
  PdfFunction* transform_ = nullptr;
};

}  // namespace vz

#endif
