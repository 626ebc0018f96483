/*
 * Stores the codes of shown text with their offsets, and computes their box and advance.
 * BuildTextItems fills the arrays and puts kerning numbers in their position slots; CalcTextBBox
 * then walks the items once, writing offsets into the characters' slots and leaving the kerning
 * slots alone, so it can run again on the same items. A single code is kept inside the object
 * without arrays. Position slot i - 1 belongs to item i, and item 0 has none as its offset is 0.
 */
#include "engine/page/text_object.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/page/cid_font.h"
#include "engine/page/font.h"

namespace vz {

namespace {

// Accumulators start inverted, so that the first glyph sets them.
constexpr float kBoxStart = 10000;

// Non-null only for a CID font that writes vertically, so the caller uses the result as the
// direction flag too.
const CIDFont* VerticalFont(const Font* font) {
  if (!font || font->GetFontType() != FontType::CIDFont) return nullptr;
  const CIDFont* cid = static_cast<const CIDFont*>(font);
  return cid->IsVertWriting() ? cid : nullptr;
}

// Word spacing applies to the single-byte code 32 only.
bool TakesWordSpace(const Font* font, int32_t code) {
  if (code != 32) return false;
  return font->GetFontType() != FontType::CIDFont || font->GetCharSize(32) == 1;
}

bool IsStrokingMode(int32_t mode) { return mode == 1 || mode == 2 || mode == 5 || mode == 6; }

}  // namespace

TextObject::~TextObject() { FreeItems(); }

// Leaves an empty object; the count goes to 0 with the arrays, since GetCode reads codes_ for a
// count above 1.
void TextObject::FreeItems() {
  MemFree(codes_);
  MemFree(positions_);
  codes_ = nullptr;
  positions_ = nullptr;
  count_ = 0;
  code_ = 0;
}

void TextObject::CopyData(const PageObject& other) {
  const TextObject& text = static_cast<const TextObject&>(other);
  FreeItems();
  if (text.count_ > 1) {
    // Owned for the scope: the second allocation may unwind.
    OwnedMemory<int32_t> codes(static_cast<int32_t*>(MemAllocArray(text.count_, sizeof(int32_t))));
    OwnedMemory<float> positions(static_cast<float*>(MemAllocArray(text.count_ - 1, sizeof(float))));
    // If either allocation gives null, the copy stays empty rather than holding codes without
    // positions.
    if (codes && positions) {
      std::memcpy(codes.Get(), text.codes_, sizeof(int32_t) * text.count_);
      std::memcpy(positions.Get(), text.positions_, sizeof(float) * (text.count_ - 1));
      codes_ = codes.Release();
      positions_ = positions.Release();
      count_ = text.count_;
    }
  } else {
    count_ = text.count_;
    code_ = text.code_;
  }
  originX = text.originX;
  originY = text.originY;
}

Matrix TextObject::GetTextMatrix() const {
  Matrix matrix;
  if (textState) {
    const float* m = textState->matrix;  // a, c, b, d
    matrix.a = m[0];
    matrix.c = m[1];
    matrix.b = m[2];
    matrix.d = m[3];
  }
  matrix.e = originX;
  matrix.f = originY;
  return matrix;
}

void BuildTextItems(TextObject& object, const ByteString* strings, const float* kernings,
                    int32_t count) {
  object.FreeItems();
  const Font* font = object.textState ? object.textState->GetFont() : nullptr;
  if (!font || !strings || count <= 0) return;

  // One kerning slot per gap plus the codes. For strings AB and C in a one-byte font, total is 1 +
  // 2 + 1 = 4 and the items become A, B, -1, C, with kernings[0] in positions[1].
  int64_t total = count - 1;
  for (int32_t j = 0; j < count; ++j) total += font->CountChar(strings[j]);
  if (total <= 0) return;
  if (count == 1 && total == 1) {
    int32_t offset = 0;
    object.code_ = static_cast<int32_t>(font->GetNextChar(strings[0], offset));
    object.count_ = 1;
    return;
  }
  // The total is summed in 64 bits so that this test sees it before it narrows to the 32-bit
  // count.
  if (total > INT32_MAX) return;

  OwnedMemory<int32_t> codes(
      static_cast<int32_t*>(MemAllocArray(static_cast<size_t>(total), sizeof(int32_t))));
  OwnedMemory<float> positions(
      static_cast<float*>(MemAllocArray(static_cast<size_t>(total - 1), sizeof(float))));
  if (!codes || !positions) return;
  // A code that reads as a kerning entry (a four-byte code of all ones) then
  // finds a number of 0 rather than an unset one.
  std::memset(positions.Get(), 0, sizeof(float) * static_cast<size_t>(total - 1));
  int32_t written = 0;
  for (int32_t j = 0; j < count; ++j) {
    const ByteStringView string = strings[j];
    int32_t offset = 0;
    // The bound on written keeps the writes inside the array even if decoding yields more codes
    // than CountChar counted.
    while (offset < string.GetLength() && written < total)
      codes.Get()[written++] = static_cast<int32_t>(font->GetNextChar(string, offset));
    if (j + 1 < count && written > 0 && written < total) {
      positions.Get()[written - 1] = kernings ? kernings[j] : 0;
      codes.Get()[written++] = kTextKerningCode;
    }
  }

  object.count_ = written;
  // Leading empty strings lose their kerning entry, so a single code can remain here; it moves
  // into code_ and the arrays are freed on return.
  if (written > 1) {
    object.codes_ = codes.Release();
    object.positions_ = positions.Release();
  } else if (written == 1) {
    object.code_ = codes.Get()[0];
  }
}

void CalcTextBBox(TextObject& object, float& dx, float& dy, float horzScale) {
  dx = 0;
  dy = 0;
  const TextState* state = object.textState.Get();
  const Font* font = state ? state->GetFont() : nullptr;
  if (!font) return;
  const float size = state->fontSize;
  const float unit = size * 0.001f;
  const CIDFont* vertical = VerticalFont(font);

  // At size 10 unit is 0.01: A and B of width 500 advance 5 each, a kerning of 120 takes 1.2 off,
  // and C starts at 8.8 (without character or word spacing).
  float position = 0;
  float xmin = kBoxStart, ymin = kBoxStart;
  float xmax = -kBoxStart, ymax = -kBoxStart;
  bool anyGlyph = false;
  for (int32_t i = 0; i < object.count_; ++i) {
    const int32_t code = object.GetCode(i);
    if (code == kTextKerningCode) {
      if (i > 0) position -= object.positions_[i - 1] * unit;
      continue;
    }
    if (i > 0) object.positions_[i - 1] = position;
    const uint32_t charCode = static_cast<uint32_t>(code);
    GlyphBox box;
    font->GetCharBBox(charCode, box);
    float lowX, highX, lowY, highY;
    float advance;
    // Across the writing direction the box stays in glyph units and is scaled once at the end;
    // only the other axis includes position.
    if (!vertical) {
      lowX = box.left * unit + position;
      highX = box.right * unit + position;
      lowY = static_cast<float>(box.bottom);
      highY = static_cast<float>(box.top);
      advance = font->GetCharWidth(charCode) * unit;
    } else {
      // The box is shifted to be relative to the glyph's vertical origin instead of its horizontal
      // one.
      int16_t originX = 0, originY = 0;
      vertical->GetVertOrigin(vertical->CIDFromCharCode(charCode), originX, originY);
      lowX = static_cast<float>(box.left - originX);
      highX = static_cast<float>(box.right - originX);
      lowY = (box.bottom - originY) * unit + position;
      highY = (box.top - originY) * unit + position;
      advance = vertical->GetVertAdvance() * unit;
    }
    if (lowX < xmin) xmin = lowX;
    if (highX > xmax) xmax = highX;
    if (lowY < ymin) ymin = lowY;
    if (highY > ymax) ymax = highY;
    anyGlyph = true;
    position += advance + state->charSpace;
    if (TakesWordSpace(font, code)) position += state->wordSpace;
  }

  float left, right, bottom, top;
  if (!anyGlyph) {
    // Nothing drawn: a box of no size at the origin rather than the
    // accumulators' inverted start values.
    left = right = bottom = top = 0;
  } else if (!vertical) {
    left = xmin;
    right = xmax;
    bottom = ymin * unit;
    top = ymax * unit;
  } else {
    left = xmin * unit;
    right = xmax * unit;
    bottom = ymin;
    top = ymax;
  }
  if (!vertical)
    dx = position * horzScale;
  else
    dy = position;

  object.GetTextMatrix().TransformBox(left, right, top, bottom);
  // The half width is added after the transform, so it widens the box in the holder's space, not
  // in text space.
  if (IsStrokingMode(state->renderMode) && object.graphState) {
    const float half = object.graphState->lineWidth / 2;
    left -= half;
    right += half;
    bottom -= half;
    top += half;
  }
  object.left = left;
  object.right = right;
  object.top = top;
  object.bottom = bottom;
}

}  // namespace vz
