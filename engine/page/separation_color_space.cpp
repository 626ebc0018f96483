/*
 * Turns a single tint into RGB, through the tint transform when there is one and otherwise
 * straight through the alternate space. Image lines use a table of byte tints that is filled at
 * load.
 */
#include "engine/page/separation_color_space.h"

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/page/pdf_function.h"

namespace vz {

bool SeparationColorSpace::Load(Document* document, const PdfArray* array,
                                ColorSpaceLoadContext& context) {
  // None needs neither alternate nor transform, so loading ends here and both stay unset.
  if (array->GetString(1) == "None") {
    none_ = true;
    return true;
  }
  alternate_ = LoadColorSpace(document, array->GetElement(2), context);
  if (!alternate_) return false;
  const PdfObject* transform = array->GetElementValue(3);
  if (transform && !transform->IsName()) {
    transform_ = PdfFunction::Load(transform);
    if (!transform_) return false;
  }
  // The table comes last, once the alternate and the transform are in place.
  MakeByteTable(tints_);
  return true;
}

bool SeparationColorSpace::GetRGB(const float* c, float& r, float& g, float& b) const {
  if (none_) return false;
  if (transform_) return TintToRGB(c, 1, r, g, b);
  if (!alternate_) return false;
  float components[kMaxColorComponents];
  // Every slot is filled, so the alternate finds the tint however many components it reads.
  for (int32_t i = 0; i < kMaxColorComponents; ++i) components[i] = c[0];
  return alternate_->GetRGB(components, r, g, b);
}

void SeparationColorSpace::TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels,
                                              int32_t, int32_t) const {
  TranslateByTable(tints_, dest, src, pixels);
}

}  // namespace vz
