#ifndef VZ_ENGINE_PAGE_TYPE1_FONT_H
#define VZ_ENGINE_PAGE_TYPE1_FONT_H

// Type 1 fonts (and Type1C, MMType1 and any unknown Subtype): codes reach
// glyphs through glyph names.

#include "engine/page/simple_font.h"

namespace vz {

class Type1Font : public SimpleFont {
 public:
  Type1Font(Document* document, PdfDictionary* fontDict)
      : SimpleFont(document, fontDict, FontType::Type1) {}

  // The standard index of the font's name, -1 when it is not a standard one.
  int32_t GetStandardIndex() const { return standardIndex_; }

 protected:
  bool OnLoad() override;
  void LoadGlyphMap() override;
  int32_t StandardWidthIndex() const override { return standardIndex_; }

 private:
  int32_t standardIndex_ = -1;
};

}  // namespace vz

#endif
