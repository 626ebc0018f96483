/*
 * Loads a DeviceN space from its array, with names at index 1, alternate space at 2 and tint
 * transform at 3, and converts tints to RGB through them.
 */
#include "engine/page/devicen_color_space.h"

#include "engine/core/objects/pdf_array.h"
#include "engine/page/pdf_function.h"

namespace vz {

bool DeviceNColorSpace::Load(Document* document, const PdfArray* array,
                             ColorSpaceLoadContext& context) {
  const PdfArray* names = array->GetArray(1);
  int32_t n = names ? names->GetCount() : 0;
  if (n < 1 || n > kMaxColorComponents) return false;
  SetComponentCount(n);
  alternate_ = LoadColorSpace(document, array->GetElement(2), context);
  if (!alternate_) return false;
  transform_ = PdfFunction::Load(array->GetElement(3));
  // GetRGB passes one tint per name, so the transform must take exactly n inputs.
  return transform_ && transform_->CountInputs() == n;
}

bool DeviceNColorSpace::GetRGB(const float* c, float& r, float& g, float& b) const {
  return TintToRGB(c, CountComponents(), r, g, b);
}

}  // namespace vz
