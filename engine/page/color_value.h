#ifndef VZ_ENGINE_PAGE_COLOR_VALUE_H
#define VZ_ENGINE_PAGE_COLOR_VALUE_H

// A colour as the graphics state keeps it: a borrowed colour space and an
// owned buffer of its components (for the Pattern family, the pattern and
// the components of the underlying space).

#include <cstdint>

#include "engine/page/color_space.h"

namespace vz {

class Pattern;

// The buffer of a Pattern-family colour.
struct PatternValue {
  Pattern* pattern;
  int32_t count;
  float components[kMaxColorComponents];
};

// Packs 0..255 channels as the graphics state keeps them: red | green << 8 |
// blue << 16.
constexpr int32_t PackRGB(int32_t r, int32_t g, int32_t b) { return r | g << 8 | b << 16; }
// The packed value of a colour that cannot be painted.
constexpr int32_t kNoPackedColor = -1;

class ColorValue {
 public:
  ColorValue() = default;
  ~ColorValue();
  ColorValue(const ColorValue&) = delete;
  ColorValue& operator=(const ColorValue&) = delete;

  const ColorSpace* GetColorSpace() const { return space_; }
  // The component floats (null without a buffer; not for Pattern colours).
  const float* GetComponents() const { return reinterpret_cast<const float*>(buffer_); }

  // A different space: a new buffer holding its default values. The same
  // space keeps the current values (a buffer is made if there was none).
  void SetColorSpace(const ColorSpace* space);
  // Copies the space's component count of floats (nothing without a buffer).
  void SetComponents(const float* components);
  // Switches to the stock Pattern space unless the space is a Pattern one
  // already, then stores the pattern and up to 16 components.
  void SetPattern(Pattern* pattern, const float* components, int32_t count);
  // Shares the other's space and copies its buffer.
  void Copy(const ColorValue& other);

  // Channels 0..255, each clamped: false without a space or when the space
  // cannot convert the colour. A Pattern colour converts its components in
  // the underlying space.
  bool GetRGB(int32_t& r, int32_t& g, int32_t& b) const;
  // The packed RGB, or kNoPackedColor.
  int32_t GetPackedRGB() const;
  // False (count 0) unless this is a Pattern colour with a buffer.
  bool GetPattern(Pattern*& pattern, int32_t& count, float* components) const;

 private:
  void FreeBuffer();

  const ColorSpace* space_ = nullptr;
  uint8_t* buffer_ = nullptr;
};

}  // namespace vz

#endif
