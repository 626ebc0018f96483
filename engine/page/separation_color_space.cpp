#include "engine/page/separation_color_space.h"

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/page/pdf_function.h"

namespace vz {

bool TintToRGB(const PdfFunction* transform, const ColorSpace* alternate, const float* inputs,
               int32_t inputCount, float& r, float& g, float& b) {
  if (!transform || !alternate || inputCount > kMaxFunctionValues) return false;
  float in[kMaxFunctionValues] = {};
  for (int32_t i = 0; i < inputCount; ++i) in[i] = inputs[i];
  // Components the transform does not give stay 0 for the alternate.
  float out[kMaxColorComponents] = {};
  int32_t outputs = 0;
  if (!transform->Call(in, inputCount, out, outputs) || outputs < 1) return false;
  return alternate->GetRGB(out, r, g, b);
}

SeparationColorSpace::~SeparationColorSpace() {
  ReleaseColorSpace(alternate_);
  Delete(transform_);
}

void SeparationColorSpace::GetDefaultValue(int32_t, float& value, float& min, float& max) const {
  value = 1;
  min = 0;
  max = 1;
}

bool SeparationColorSpace::Load(Document* document, const PdfArray* array,
                                ColorSpaceLoadContext& context) {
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
  for (int32_t tint = 0; tint < 256; ++tint) {
    float value = tint * (1.0f / 255);
    float r = 0, g = 0, b = 0;
    if (!GetRGB(&value, r, g, b)) r = g = b = 0;
    tints_[3 * tint] = ChannelToByte(b);
    tints_[3 * tint + 1] = ChannelToByte(g);
    tints_[3 * tint + 2] = ChannelToByte(r);
  }
  return true;
}

bool SeparationColorSpace::GetRGB(const float* c, float& r, float& g, float& b) const {
  if (none_) return false;
  if (transform_) return TintToRGB(transform_, alternate_, c, 1, r, g, b);
  if (!alternate_) return false;
  float components[kMaxColorComponents];
  for (int32_t i = 0; i < kMaxColorComponents; ++i) components[i] = c[0];
  return alternate_->GetRGB(components, r, g, b);
}

void SeparationColorSpace::TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels,
                                              int32_t, int32_t) const {
  for (int32_t i = pixels - 1; i >= 0; --i) {
    const uint8_t* color = tints_ + 3 * src[i];
    dest[3 * i] = color[0];
    dest[3 * i + 1] = color[1];
    dest[3 * i + 2] = color[2];
  }
}

}  // namespace vz
