// The palette of an image of up to 8 bits per pixel: every packed sample value
// converted once through the Decode scaling and the colour space.

#include "engine/core/geometry/numbers.h"
#include "engine/page/image_loader.h"

namespace vz {

namespace {

uint8_t ChannelRounded(float value) {
  const int32_t level = RoundNearest(value * 255);
  return static_cast<uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}

}  // namespace

void ImageLoader::BuildImagePalette() {
  const int32_t n = params_.BitsPerPixel();
  if (n > 8 || !colorSpace_) return;
  if (n == 1 && params_.defaultDecode && params_.family != kColorSpaceIndexed) return;
  if (n == 8 && params_.defaultDecode && colorSpace_ == GetStockColorSpace(kColorSpaceDeviceGray)) {
    return;
  }
  if (!AllocatePalette()) return;
  const int32_t size = GetPaletteSize();
  const int32_t entries = 1 << n;
  const uint32_t sampleMask = static_cast<uint32_t>(params_.MaxSample());
  float values[kMaxImageComponents] = {};
  for (int32_t i = 0; i < size; ++i) {
    if (i >= entries) {
      palette_[i] = 0xFF000000;
      continue;
    }
    // Component 0 in the lowest bits.
    for (int32_t j = 0; j < params_.components; ++j) {
      const uint32_t sample = (static_cast<uint32_t>(i) >> (j * params_.bitsPerComponent)) & sampleMask;
      values[j] = static_cast<float>(sample) * params_.decodeStep[j] + params_.decodeMin[j];
    }
    float r = 0, g = 0, b = 0;
    if (!colorSpace_->GetRGB(values, r, g, b)) r = g = b = 0;
    palette_[i] = ArgbMake(0xFF, ChannelRounded(r), ChannelRounded(g), ChannelRounded(b));
  }
}

}  // namespace vz
