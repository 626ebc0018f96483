#ifndef VZ_ENGINE_PAGE_CAL_COLOR_SPACE_H
#define VZ_ENGINE_PAGE_CAL_COLOR_SPACE_H

// CalGray and CalRGB: their parameters are read and kept, and colours pass
// through as DeviceGray and DeviceRGB ones.

#include "engine/page/color_space.h"

namespace vz {

class CalColorSpace : public ColorSpace {
 public:
  // family: kColorSpaceCalGray or kColorSpaceCalRGB.
  explicit CalColorSpace(ColorSpaceFamily family);

  bool GetRGB(const float* components, float& r, float& g, float& b) const override;
  void TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t width,
                          int32_t height) const override;

  const float* GetWhitePoint() const { return whitePoint_; }
  const float* GetBlackPoint() const { return blackPoint_; }
  const float* GetGamma() const { return gamma_; }
  const float* GetMatrix() const { return matrix_; }

 protected:
  bool Load(Document* document, const PdfArray* array, ColorSpaceLoadContext& context) override;

 private:
  float whitePoint_[3] = {};
  float blackPoint_[3] = {};
  float gamma_[3] = {1, 1, 1};
  float matrix_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// Reads n numbers of a dictionary's array entry into out; missing numbers
// keep what out holds.
void ReadNumbers(const PdfArray* array, float* out, int32_t n);

}  // namespace vz

#endif
