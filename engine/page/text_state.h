#ifndef VZ_ENGINE_PAGE_TEXT_STATE_H
#define VZ_ENGINE_PAGE_TEXT_STATE_H

// The text piece of the graphics state: font, size, spacing, render mode and
// the linear parts of the text rendering matrix and (for stroked text) the CTM.

#include <cstdint>

#include "engine/page/shared_ref.h"

namespace vz {

class Font;

class TextState : public SharedBlock {
 public:
  TextState() = default;
  TextState(const TextState& other) = default;
  TextState& operator=(const TextState&) = delete;
  ~TextState() = default;

  // The font is borrowed from the document's font cache; copies share it.
  Font* GetFont() const { return font_; }
  void SetFont(Font* font) { font_ = font; }

  float fontSize = 1;
  float charSpace = 0;
  float wordSpace = 0;
  // 2 by 2 parts, stored a, c, b, d.
  float matrix[4] = {1, 0, 0, 1};
  int32_t renderMode = 0;
  float ctm[4] = {1, 0, 0, 1};

 private:
  Font* font_ = nullptr;
};

using TextStateRef = SharedRef<TextState>;

}  // namespace vz

#endif
