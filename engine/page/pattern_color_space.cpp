/*
 * Loads a pattern colour space with its optional underlying space and passes colour conversion on
 * to that space.
 */
#include "engine/page/pattern_color_space.h"

#include "engine/core/objects/pdf_array.h"

namespace vz {

PatternColorSpace::~PatternColorSpace() {
  if (ownsUnderlying_) ReleaseColorSpace(underlying_);
}

bool PatternColorSpace::Load(Document* document, const PdfArray* array,
                             ColorSpaceLoadContext& context) {
  const PdfObject* element = array->GetElement(1);
  // Without an underlying space the component count stays at the constructor's 1.
  if (!element) return true;
  underlying_ = LoadBaseColorSpace(document, element, context, ownsUnderlying_);
  if (!underlying_ || underlying_->GetFamily() == kColorSpacePattern) return false;
  // One component is counted on top of the underlying ones, so a three-component space gives 4;
  // the sum must still fit the engine's limit.
  if (underlying_->CountComponents() + 1 > kMaxColorComponents) return false;
  SetComponentCount(underlying_->CountComponents() + 1);
  return true;
}

bool PatternColorSpace::GetRGB(const float* c, float& r, float& g, float& b) const {
  if (underlying_) return underlying_->GetRGB(c, r, g, b);
  r = g = b = 0.75f;
  return false;
}

}  // namespace vz
