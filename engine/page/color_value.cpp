/*
 * Holds one colour as a borrowed space and an owned buffer whose layout the space's family
 * decides: plain floats, or a PatternValue for Pattern. Setting a space or pattern makes the
 * buffer, setting components fills it, and the RGB getters convert it through the space. Without a
 * space or buffer, conversions fail.
 */
#include "engine/page/color_value.h"

#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {

ColorValue::~ColorValue() { FreeBuffer(); }

void ColorValue::FreeBuffer() {
  MemFree(buffer_);
  // The pointer must be cleared because a null space, or a copy from a colour without a buffer,
  // leaves no new one in its place.
  buffer_ = nullptr;
}

void ColorValue::SetColorSpace(const ColorSpace* space) {
  if (space != space_) {
    FreeBuffer();
    space_ = space;
    if (space_) {
      buffer_ = space_->CreateValueBuffer();
      if (buffer_) space_->SetDefaultValues(reinterpret_cast<float*>(buffer_));
    }
    return;
  }
  if (space_ && !buffer_) buffer_ = space_->CreateValueBuffer();
}

void ColorValue::SetComponents(const float* components) {
  // A Pattern buffer begins with a pointer, which plain floats would overwrite.
  if (!space_ || !buffer_ || !components || space_->GetFamily() == kColorSpacePattern) return;
  memcpy(buffer_, components, sizeof(float) * static_cast<size_t>(space_->CountComponents()));
}

void ColorValue::SetPattern(Pattern* pattern, const float* components, int32_t count) {
  if (!space_ || space_->GetFamily() != kColorSpacePattern) {
    FreeBuffer();
    space_ = GetStockColorSpace(kColorSpacePattern);
    if (space_) buffer_ = space_->CreateValueBuffer();
  } else if (!buffer_) {
    buffer_ = space_->CreateValueBuffer();
  }
  if (!buffer_) return;
  PatternValue* value = reinterpret_cast<PatternValue*>(buffer_);
  // The count is limited to what PatternValue holds: 20 is stored as 16, and a negative count or
  // null components as 0.
  if (count < 0) count = 0;
  if (count > kMaxColorComponents) count = kMaxColorComponents;
  if (!components) count = 0;
  value->pattern = pattern;
  value->count = count;
  for (int32_t i = 0; i < count; ++i) value->components[i] = components[i];
}

void ColorValue::Copy(const ColorValue& other) {
  if (&other == this) return;
  FreeBuffer();
  space_ = other.space_;
  // A source without a buffer leaves this colour with its space but no buffer; SetColorSpace with
  // the same space can still make one later.
  if (!space_ || !other.buffer_) return;
  buffer_ = space_->CreateValueBuffer();
  if (buffer_) memcpy(buffer_, other.buffer_, static_cast<size_t>(space_->GetValueBufferSize()));
}

bool ColorValue::GetRGB(int32_t& r, int32_t& g, int32_t& b) const {
  if (!space_ || !buffer_) return false;
  const float* components = reinterpret_cast<const float*>(buffer_);
  if (space_->GetFamily() == kColorSpacePattern) {
    components = reinterpret_cast<const PatternValue*>(buffer_)->components;
  }
  float fr = 0, fg = 0, fb = 0;
  if (!space_->GetRGB(components, fr, fg, fb)) return false;
  r = ChannelToByte(fr);
  g = ChannelToByte(fg);
  b = ChannelToByte(fb);
  return true;
}

int32_t ColorValue::GetPackedRGB() const {
  int32_t r, g, b;
  if (!GetRGB(r, g, b)) return kNoPackedColor;
  return PackRGB(r, g, b);
}

bool ColorValue::GetPattern(Pattern*& pattern, int32_t& count, float* components) const {
  count = 0;
  if (!space_ || !buffer_ || space_->GetFamily() != kColorSpacePattern) return false;
  const PatternValue* value = reinterpret_cast<const PatternValue*>(buffer_);
  pattern = value->pattern;
  count = value->count;
  // A null array asks for the pattern and count alone; otherwise it needs room for
  // kMaxColorComponents floats.
  if (components) {
    for (int32_t i = 0; i < count; ++i) components[i] = value->components[i];
  }
  return true;
}

}  // namespace vz
