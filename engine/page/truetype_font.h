#ifndef VZ_ENGINE_PAGE_TRUETYPE_FONT_H
#define VZ_ENGINE_PAGE_TRUETYPE_FONT_H

// TrueType fonts: codes reach glyphs through the face's charmaps.

#include "engine/page/simple_font.h"

namespace vz {

class TrueTypeFont : public SimpleFont {
 public:
  TrueTypeFont(Document* document, PdfDictionary* fontDict)
      : SimpleFont(document, fontDict, FontType::TrueType) {}

 protected:
  bool OnLoad() override { return LoadCommon(); }
  void LoadGlyphMap() override;

 private:
  bool LoadSymbolicGlyphs();
  void LoadNonSymbolicGlyphs();
};

}  // namespace vz

#endif
