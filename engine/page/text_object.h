#ifndef VZ_ENGINE_PAGE_TEXT_OBJECT_H
#define VZ_ENGINE_PAGE_TEXT_OBJECT_H

// One shown string (or TJ array) as a page object: the character codes of the
// font with kerning entries between the strings, each character's offset from
// the origin along the writing direction, the origin in the holder's space and
// the box the glyphs cover. Font, size, spacing and matrix are in the object's
// text state.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/geometry/matrix.h"
#include "engine/page/page_object.h"

namespace vz {

// The code of a kerning entry.
constexpr int32_t kTextKerningCode = -1;

class TextObject : public PageObject {
 public:
  TextObject() : PageObject(PageObjectKind::Text) {}
  ~TextObject() override;

  int32_t GetCount() const { return count_; }
  // A character code of the font, or kTextKerningCode.
  int32_t GetCode(int32_t index) const { return count_ == 1 ? code_ : codes_[index]; }
  // For item index >= 1: a character's offset from the origin (text space,
  // font size applied, horizontal scale not), or a kerning entry's number in
  // thousandths of text space.
  float GetPosition(int32_t index) const { return positions_[index - 1]; }
  // The items as arrays for drawing: count codes, and count - 1 positions
  // (null when the count is at most 1).
  const int32_t* GetCodes() const { return count_ == 1 ? &code_ : codes_; }
  const float* GetPositions() const { return positions_; }

  // The text rendering matrix of the text state with the origin as its
  // translation: maps the object's text space onto the holder's space.
  Matrix GetTextMatrix() const;

  float originX = 0;
  float originY = 0;

 protected:
  void CopyData(const PageObject& other) override;

 private:
  friend void BuildTextItems(TextObject& object, const ByteString* strings,
                             const float* kernings, int32_t count);
  friend void CalcTextBBox(TextObject& object, float& dx, float& dy, float horzScale);

  void FreeItems();

  int32_t count_ = 0;
  int32_t code_ = 0;             // the code when the count is 1
  int32_t* codes_ = nullptr;     // count codes when the count is above 1
  float* positions_ = nullptr;   // count - 1 entries when the count is above 1
};

// Fills the codes and positions from count strings in the font of the text
// state: the codes of each string, and between consecutive strings a kerning
// entry holding kernings[j] (0 when kernings is null). A kerning entry that
// would come before any character has nowhere to keep its number and is left
// out.
void BuildTextItems(TextObject& object, const ByteString* strings, const float* kernings,
                    int32_t count);

// Writes each character's offset, sets the box (the glyph boxes mapped by the
// text matrix, widened by half the line width for stroked text) and gives the
// advance of the text in text space: dx already multiplied by horzScale in
// horizontal writing, dy in vertical writing.
void CalcTextBBox(TextObject& object, float& dx, float& dy, float horzScale);

}  // namespace vz

#endif
