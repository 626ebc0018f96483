#ifndef VZ_ENGINE_PAGE_SEPARATION_COLOR_SPACE_H
#define VZ_ENGINE_PAGE_SEPARATION_COLOR_SPACE_H

// Separation: one colourant, shown through its tint transform in the
// alternate space. The colourant None never paints.

#include "engine/page/tint_color_space.h"

namespace vz {

class SeparationColorSpace : public TintColorSpace {
 public:
  SeparationColorSpace() : TintColorSpace(kColorSpaceSeparation, 1) {}

  // False for None and for a tint transform that fails; else the
  // alternate's answer. Without a transform every alternate component is
  // the tint.
  bool GetRGB(const float* components, float& r, float& g, float& b) const override;
  // Through a table of the 256 byte tints, made at load.
  void TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t width,
                          int32_t height) const override;

  bool IsNone() const { return none_; }

 protected:
  // An alternate that does not load, or a tint transform that is given but
  // does not load, refuses the space.
  bool Load(Document* document, const PdfArray* array, ColorSpaceLoadContext& context) override;

 private:
  bool none_ = false;
  uint8_t tints_[kByteTableSize] = {};
};

}  // namespace vz

#endif
