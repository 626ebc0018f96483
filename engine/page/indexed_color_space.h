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

  // False for an index below 0 or above hival (outputs untouched), and with
  // black for one beyond the end of a short lookup table.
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
