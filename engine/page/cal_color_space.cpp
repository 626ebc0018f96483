/*
 * Reads the parameters of calibrated gray and RGB spaces and converts colours without using them:
 * GetRGB copies components unchanged, and image lines go to the device converters. Load fills the
 * fields that the getters expose, and the family fixed at construction selects the branch in each
 * method.
 */
#include "engine/page/cal_color_space.h"

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/page/device_color_space.h"

namespace vz {

void ReadNumbers(const PdfArray* array, float* out, int32_t n) {
  if (!array) return;
  // A short array changes only the leading values: a Gamma of [2.2] leaves 2.2, 1, 1.
  for (int32_t i = 0; i < n && i < array->GetCount(); ++i) out[i] = array->GetNumber(i);
}

CalColorSpace::CalColorSpace(ColorSpaceFamily family)
    : ColorSpace(family, family == kColorSpaceCalGray ? 1 : 3) {}

bool CalColorSpace::Load(Document*, const PdfArray* array, ColorSpaceLoadContext&) {
  const PdfDictionary* dict = array->GetDict(1);
  // A space without a dictionary still loads, with the default parameters.
  if (!dict) return true;
  ReadNumbers(dict->GetArray("WhitePoint"), whitePoint_, 3);
  ReadNumbers(dict->GetArray("BlackPoint"), blackPoint_, 3);
  if (GetFamily() == kColorSpaceCalGray) {
    // Gray has a single gamma number where RGB has an array of three; 0 is replaced by 1.
    float gamma = dict->GetNumber("Gamma");
    gamma_[0] = gamma == 0 ? 1.0f : gamma;
  } else {
    ReadNumbers(dict->GetArray("Gamma"), gamma_, 3);
    ReadNumbers(dict->GetArray("Matrix"), matrix_, 9);
  }
  return true;
}

bool CalColorSpace::GetRGB(const float* c, float& r, float& g, float& b) const {
  if (GetFamily() == kColorSpaceCalGray) {
    r = g = b = c[0];
  } else {
    r = c[0];
    g = c[1];
    b = c[2];
  }
  return true;
}

void CalColorSpace::TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t,
                                       int32_t) const {
  if (GetFamily() == kColorSpaceCalGray) {
    GrayToBgrLine(dest, src, pixels);
  } else {
    RgbToBgrLine(dest, src, pixels);
  }
}

}  // namespace vz
