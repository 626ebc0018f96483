/*
 * Converts L*a*b* colours to XYZ, then by a fixed matrix to linear RGB, and encodes each channel
 * through lookup tables shared by the whole process. Image lines take the same path pixel by pixel
 * through GetRGB.
 */
#include "engine/page/lab_color_space.h"

#include <cmath>

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/page/cal_color_space.h"

namespace vz {

namespace {

// The sRGB transfer function.
double EncodeSrgb(double x) {
  return x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
}

uint8_t RoundByte(double v) { return static_cast<uint8_t>(std::floor(v + 0.5)); }

// 1024 steps: the first 192 in full, the rest by quarters (k = i / 4, 48..255).
struct SrgbTables {
  SrgbTables() {
    for (int i = 0; i < 192; ++i) low[i] = RoundByte(255 * EncodeSrgb(i / 1023.0));
    // Starts at 48 because step 192 / 4 = 48, which leaves 256 - 48 = 208 entries. The dark end
    // keeps full resolution, as the curve is steepest there.
    for (int k = 48; k < 256; ++k) high[k - 48] = RoundByte(255 * EncodeSrgb(k / 255.0));
  }
  uint8_t low[192];
  uint8_t high[208];
};

const SrgbTables& Tables() {
  // Built on the first call; the language makes that initialization happen once even with several
  // threads.
  static const SrgbTables tables;
  return tables;
}

// Undoes the Lab cube root, with a straight line near black; both branches give about 0.00886 at
// the switch, so there is no visible jump.
float LabCurve(float t) { return t >= 0.2069f ? t * t * t : (t - 0.1379f) * 0.12842f; }

float Clamp01(float v) {
  if (!(v > 0)) return 0;  // NaN too
  return v > 1 ? 1 : v;
}

}  // namespace

uint8_t LinearToSrgbByte(float value) {
  // Clamping keeps the index in 0..1023: 1 gives 1023 and the last entry, high[207], while 0.5
  // gives 511 and high[79].
  int i = static_cast<int>(Clamp01(value) * 1023);
  const SrgbTables& tables = Tables();
  return i <= 191 ? tables.low[i] : tables.high[i / 4 - 48];
}

bool LabColorSpace::Load(Document*, const PdfArray* array, ColorSpaceLoadContext&) {
  const PdfDictionary* dict = array->GetDict(1);
  if (!dict) return true;
  ReadNumbers(dict->GetArray("WhitePoint"), whitePoint_, 3);
  ReadNumbers(dict->GetArray("BlackPoint"), blackPoint_, 3);
  ReadNumbers(dict->GetArray("Range"), range_, 4);
  return true;
}

void LabColorSpace::GetDefaultValue(int32_t component, float& value, float& min,
                                    float& max) const {
  if (component == 0) {
    value = 0;
    min = 0;
    max = 100;
    return;
  }
  // range_ holds the minimum and maximum of a, then those of b.
  int32_t pair = component == 1 ? 0 : 2;
  min = range_[pair];
  max = range_[pair + 1];
  value = 0;
  // The default is 0 moved into the range: 10..50 gives 10.
  if (value < min) value = min;
  if (value > max) value = max;
}

bool LabColorSpace::GetRGB(const float* c, float& r, float& g, float& b) const {
  // The factor is 1/116, so L = 100 gives fy = 1 and y = 1.
  float fy = (c[0] + 16) * 0.0086206896f;
  float fx = c[1] * 0.002f + fy;
  float fz = fy - c[2] * 0.005f;
  float x = 0.957f * LabCurve(fx);
  float y = LabCurve(fy);
  float z = 1.0889f * LabCurve(fz);
  float lr = 3.241f * x - 1.5374f * y - 0.4986f * z;
  float lg = -0.9692f * x + 1.876f * y + 0.0416f * z;
  float lb = 0.0556f * x - 0.204f * y + 1.057f * z;
  r = LinearToSrgbByte(lr) * (1.0f / 255);
  g = LinearToSrgbByte(lg) * (1.0f / 255);
  b = LinearToSrgbByte(lb) * (1.0f / 255);
  return true;
}

void LabColorSpace::TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t,
                                       int32_t) const {
  for (int32_t i = 0; i < pixels; ++i) {
    // Bytes are spread over fixed ranges, not range_: L runs 0..100, and a and b run -128..127
    // with byte 128 as zero.
    float lab[3] = {src[3 * i] * 100 / 255.0f, static_cast<float>(src[3 * i + 1] - 128),
                    static_cast<float>(src[3 * i + 2] - 128)};
    float r, g, b;
    GetRGB(lab, r, g, b);
    dest[3 * i] = ChannelToByte(b);
    dest[3 * i + 1] = ChannelToByte(g);
    dest[3 * i + 2] = ChannelToByte(r);
  }
}

}  // namespace vz
