#ifndef VZ_ENGINE_PAGE_SEPARATION_COLOR_SPACE_H
#define VZ_ENGINE_PAGE_SEPARATION_COLOR_SPACE_H

// Separation: one colourant, shown through its tint transform in the
// alternate space. The colourant None never paints.

#include "engine/page/color_space.h"

namespace vz {

class PdfFunction;

class SeparationColorSpace : public ColorSpace {
 public:
  SeparationColorSpace() : ColorSpace(kColorSpaceSeparation, 1) {}
  ~SeparationColorSpace() override;

  void GetDefaultValue(int32_t component, float& value, float& min, float& max) const override;
  // False for None and for a tint transform that fails; else the
  // alternate's answer. Without a transform every alternate component is
  // the tint.
  bool GetRGB(const float* components, float& r, float& g, float& b) const override;
  // Through a table of the 256 byte tints, made at load.
  void TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t width,
                          int32_t height) const override;

  bool IsNone() const { return none_; }
  const ColorSpace* GetAlternate() const { return alternate_; }
  const PdfFunction* GetTintTransform() const { return transform_; }

 protected:
  // An alternate that does not load, or a tint transform that is given but
  // does not load, refuses the space.
  bool Load(Document* document, const PdfArray* array, ColorSpaceLoadContext& context) override;

 private:
  bool none_ = false;
  ColorSpace* alternate_ = nullptr;  // owned
  PdfFunction* transform_ = nullptr;  // owned
  uint8_t tints_[256 * 3] = {};       // B,G,R of each byte tint
};

// The alternate's colour for tint-transform inputs: false when the
// transform fails or gives nothing, or there is no alternate.
bool TintToRGB(const PdfFunction* transform, const ColorSpace* alternate, const float* inputs,
               int32_t inputCount, float& r, float& g, float& b);

}  // namespace vz

#endif
