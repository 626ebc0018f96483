#ifndef VZ_ENGINE_PAGE_LAB_COLOR_SPACE_H
#define VZ_ENGINE_PAGE_LAB_COLOR_SPACE_H

// CIE L*a*b* with a fixed conversion to sRGB (a built-in white point; the
// space's WhitePoint and Range are read and kept, and the Range gives the
// defaults of a and b).

#include "engine/page/color_space.h"

namespace vz {

class LabColorSpace : public ColorSpace {
 public:
  LabColorSpace() : ColorSpace(kColorSpaceLab, 3) {}

  void GetDefaultValue(int32_t component, float& value, float& min, float& max) const override;
  // Always converts; the channels are clamped and sRGB-encoded by table.
  bool GetRGB(const float* components, float& r, float& g, float& b) const override;
  void TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t width,
                          int32_t height) const override;

 protected:
  bool Load(Document* document, const PdfArray* array, ColorSpaceLoadContext& context) override;

 private:
  float whitePoint_[3] = {};
  float blackPoint_[3] = {};
  float range_[4] = {-100, 100, -100, 100};
};

// A linear channel 0..1 (clamped) to its sRGB byte through the two tables.
uint8_t LinearToSrgbByte(float value);

}  // namespace vz

#endif
