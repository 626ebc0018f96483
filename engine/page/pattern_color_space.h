#ifndef VZ_ENGINE_PAGE_PATTERN_COLOR_SPACE_H
#define VZ_ENGINE_PAGE_PATTERN_COLOR_SPACE_H

// Pattern: colours are patterns; an uncoloured pattern's colour is given in
// the underlying space.

#include "engine/page/color_space.h"

namespace vz {

class PatternColorSpace : public ColorSpace {
 public:
  PatternColorSpace() : ColorSpace(kColorSpacePattern, 1) {}
  ~PatternColorSpace() override;

  // The components are those of the underlying space; without one the
  // colour is a mid grey and false (there is nothing to paint it with).
  bool GetRGB(const float* components, float& r, float& g, float& b) const override;

  const ColorSpace* GetUnderlyingSpace() const { return underlying_; }

 protected:
  // An underlying space is optional; one that is named but does not load, or
  // is a Pattern space itself, refuses the space.
  bool Load(Document* document, const PdfArray* array, ColorSpaceLoadContext& context) override;

 private:
  ColorSpace* underlying_ = nullptr;
  bool ownsUnderlying_ = false;
};

}  // namespace vz

#endif
