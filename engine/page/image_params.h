#ifndef VZ_ENGINE_PAGE_IMAGE_PARAMS_H
#define VZ_ENGINE_PAGE_IMAGE_PARAMS_H

// What an image dictionary says about its samples, checked before anything is
// allocated or read: sizes, depth, the Decode scaling and the colour key.
// Every value comes from the file, so each has a range and every size derived
// from them is computed in 64 bits.

#include <cstdint>

#include "engine/page/color_space.h"

namespace vz {

class PdfArray;
class PdfDictionary;

// The largest width or height an image may have (libjpeg's own bound is a
// little below it). Larger images are refused rather than decoded.
constexpr int32_t kMaxImageSide = 65536;
// Decode pairs and colour-key ranges kept: one per colour component.
constexpr int32_t kMaxImageComponents = kMaxColorComponents;

struct ImageParams {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerComponent = 0;
  int32_t components = 0;
  int32_t family = 0;
  bool imageMask = false;
  // The Decode array is absent or equals the colour space's default ranges.
  bool defaultDecode = true;
  // Component value = sample * decodeStep + decodeMin.
  float decodeMin[kMaxImageComponents] = {};
  float decodeStep[kMaxImageComponents] = {};
  // "Mask" as an array: samples within [keyMin, keyMax] of every component
  // are transparent.
  bool colorKey = false;
  int32_t keyCount = 0;
  int32_t keyMin[kMaxImageComponents] = {};
  int32_t keyMax[kMaxImageComponents] = {};
  // Bytes of one row of samples.
  uint32_t rowBytes = 0;

  int32_t BitsPerPixel() const { return bitsPerComponent * components; }
  int32_t MaxSample() const { return (1 << bitsPerComponent) - 1; }
};

// 0 < side <= kMaxImageSide.
bool IsImageSideValid(int64_t side);
// 1, 2, 4, 8 or 16.
bool IsValidBitsPerComponent(int64_t bits);
// (bits * components * width + 7) / 8, or 0 when it does not fit 32 bits.
uint32_t ImageRowBytes(int64_t width, int64_t bitsPerComponent, int64_t components);
// rowBytes * height, or 0 when it does not fit 32 bits.
uint32_t ImageDataSize(uint32_t rowBytes, int64_t height);

// The Decode scaling of each component from the dictionary's "Decode" (pairs
// beyond the component count are ignored, missing ones take the space's
// default range) and the default-decode flag. The space's family, components
// and bitsPerComponent must be set.
void ReadDecodeArray(ImageParams& params, const PdfArray* decode, const ColorSpace& space);
// The ranges of a colour-key "Mask" array: as many whole pairs as fit.
void ReadColorKey(ImageParams& params, const PdfArray* key);

// The last filter name of "Filter" (a name, or an array's last element).
ByteString GetImageFilterName(const PdfDictionary* dict);

}  // namespace vz

#endif
