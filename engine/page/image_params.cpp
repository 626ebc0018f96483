/*
 * Derives row sizes, sample scaling and colour-key ranges from image dictionary values. The size
 * helpers return 0 for refused input, and a row size of 0 makes ImageDataSize return 0 too, so one
 * test of the final size covers both steps.
 */
#include "engine/page/image_params.h"

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"

namespace vz {

bool IsImageSideValid(int64_t side) { return side > 0 && side <= kMaxImageSide; }

bool IsValidBitsPerComponent(int64_t bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

uint32_t ImageRowBytes(int64_t width, int64_t bitsPerComponent, int64_t components) {
  if (width <= 0 || bitsPerComponent <= 0 || components <= 0) return 0;
  // Capping the factors first keeps the 64-bit product from wrapping; width and depth give at most
  // 65536 * 16 = 2^20 bits per component.
  if (width > kMaxImageSide || bitsPerComponent > 16 || components > kMaxImageComponents) return 0;
  const uint64_t bits = static_cast<uint64_t>(width) * static_cast<uint64_t>(bitsPerComponent) *
                        static_cast<uint64_t>(components);
  // Rows end on whole bytes: 10 pixels of 3 one-bit components are 30 bits, so 4 bytes.
  const uint64_t bytes = (bits + 7) / 8;
  return bytes <= UINT32_MAX ? static_cast<uint32_t>(bytes) : 0;
}

uint32_t ImageDataSize(uint32_t rowBytes, int64_t height) {
  if (height <= 0) return 0;
  const uint64_t size = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(height);
  return size <= UINT32_MAX ? static_cast<uint32_t>(size) : 0;
}

void ReadDecodeArray(ImageParams& params, const PdfArray* decode, const ColorSpace& space) {
  const float maxSample = static_cast<float>(params.MaxSample());
  const bool indexed = params.family == kColorSpaceIndexed;
  const int32_t pairs = decode ? decode->GetCount() / 2 : 0;
  params.defaultDecode = true;
  for (int32_t i = 0; i < params.components && i < kMaxImageComponents; ++i) {
    float value = 0, min = 0, max = 1;
    space.GetDefaultValue(i, value, min, max);
    // An index is used unscaled: at 4 bits the range 0..15 over a maximum sample of 15 gives a
    // step of 1.
    if (indexed) {
      min = 0;
      max = maxSample;
    }
    if (i < pairs) {
      const float low = decode->GetNumber(2 * i);
      const float high = decode->GetNumber(2 * i + 1);
      if (low != min || high != max) params.defaultDecode = false;
      min = low;
      max = high;
    }
    params.decodeMin[i] = min;
    // A reversed pair gives a negative step: [1 0] at 8 bits starts at 1 and falls by 1/255, so
    // sample 255 becomes 0.
    params.decodeStep[i] = (max - min) / maxSample;
  }
}

void ReadColorKey(ImageParams& params, const PdfArray* key) {
  params.colorKey = key != nullptr;
  params.keyCount = 0;
  if (!key) return;
  // An odd last number has no partner and is dropped: 5 entries give 2 ranges.
  for (int32_t i = 0; i + 1 < key->GetCount() && params.keyCount < kMaxImageComponents; i += 2) {
    params.keyMin[params.keyCount] = key->GetInteger(i);
    params.keyMax[params.keyCount] = key->GetInteger(i + 1);
    ++params.keyCount;
  }
}

ByteString GetImageFilterName(const PdfDictionary* dict) {
  const PdfObject* filter = dict ? dict->GetElementValue("Filter") : nullptr;
  if (!filter) return ByteString();
  if (const PdfArray* names = filter->AsArray()) {
    // Filters are listed in decoding order, so the last one yields the samples: [ASCII85Decode
    // DCTDecode] gives DCTDecode.
    return names->GetCount() ? names->GetString(names->GetCount() - 1) : ByteString();
  }
  return filter->IsName() ? filter->GetString() : ByteString();
}

}  // namespace vz
