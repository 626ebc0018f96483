#ifndef VZ_ENGINE_PAGE_INDEXED_COLOR_SPACE_H
#define VZ_ENGINE_PAGE_INDEXED_COLOR_SPACE_H

// Indexed: one index into a lookup table of base-space colours, one byte per
// base component scaled to the component's range.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/page/color_space.h"

namespace vz {

class IndexedColorSpace : public ColorSpace {
 public:
  IndexedColorSpace() : ColorSpace(kColorSpaceIndexed, 1) {}
  ~IndexedColorSpace() override;

  // An index outside 0..hival takes the nearest end of the range, as colour
  // values out of range do. False with black for an index beyond the end of a
  // short lookup table, and with the outputs untouched for a negative hival.
  bool GetRGB(const float* components, float& r, float& g, float& b) const override;
  // Through a palette of the 256 byte indexes, made at load.
  void TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t width,
                          int32_t height) const override;
  const ColorSpace* GetBaseSpace() const override { return base_; }

  int32_t GetHival() const { return hival_; }
  const ByteString& GetLookup() const { return lookup_; }

 protected:
  // Needs a base space that loads (not a Pattern or Indexed one).
  bool Load(Document* document, const PdfArray* array, ColorSpaceLoadContext& context) override;

 private:
  ColorSpace* base_ = nullptr;
  bool ownsBase_ = false;
  int32_t baseComponents_ = 0;
  int32_t hival_ = 0;
  ByteString lookup_;
  float baseMin_[kMaxColorComponents] = {};
  float baseMax_[kMaxColorComponents] = {};
  uint8_t palette_[kByteTableSize] = {};  // B,G,R of each byte index
};

}  // namespace vz

#endif
