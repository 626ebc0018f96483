/*
 * Chooses a base encoding for a Type 1 font and fills its glyph and Unicode tables for codes 0 to
 * 255. OnLoad recognises a standard font by name and sets the encoding before it calls LoadCommon.
 * LoadGlyphMap relies on that choice and goes either straight through the face's charmap or from
 * code to glyph name to glyph.
 */
#include "engine/page/type1_font.h"

#include <cstring>

#include "engine/page/glyph_names.h"
#include "engine/page/standard_fonts.h"

namespace vz {

bool Type1Font::OnLoad() {
  standardIndex_ = IdentifyStandardFont(baseFont_);
  if (standardIndex_ == kStandardSymbol) {
    baseEncoding_ = kEncodingSymbol;
  } else if (standardIndex_ == kStandardZapfDingbats) {
    baseEncoding_ = kEncodingZapfDingbats;
  } else if (standardIndex_ >= 0) {
    baseEncoding_ = kEncodingStandard;
    // The Courier faces are fixed-pitch, so each code starts at 600 before LoadCommon runs.
    if (standardIndex_ <= kStandardCourierLast)
      for (uint16_t& width : widths_) width = 600;
  }
  return LoadCommon();
}

void Type1Font::LoadGlyphMap() {
  if (!face_) return;
  // Without an embedded program there is no built-in encoding to read, so a named one takes its
  // place and the codes go through glyph names.
  if (baseEncoding_ == kEncodingBuiltin && !HasEmbeddedProgram()) {
    if (standardIndex_ == kStandardSymbol)
      baseEncoding_ = kEncodingSymbol;
    else if (standardIndex_ == kStandardZapfDingbats)
      baseEncoding_ = kEncodingZapfDingbats;
    else
      baseEncoding_ = kEncodingStandard;
  }

  if (!differences_ && baseEncoding_ == kEncodingBuiltin) {
    // An embedded program with its own encoding.
    if (!SelectNonUnicodeCharmap(face_)) return;
    for (uint32_t code = 0; code < 256; ++code) {
      const FT_UInt glyph = FT_Get_Char_Index(face_, code);
      glyphs_[code] = static_cast<uint16_t>(glyph);
      char name[64] = {};
      if (glyph != 0 && FT_Get_Glyph_Name(face_, glyph, name, sizeof(name)) == 0) {
        name[sizeof(name) - 1] = '\0';
        unicodes_[code] = GlyphNameToUnicode(name);
      }
    }
    return;
  }

  SelectNonUnicodeCharmap(face_);
  for (uint32_t code = 0; code < 256; ++code) {
    const char* name = CharName(code);
    if (!name) {
      const FT_UInt glyph = FT_Get_Char_Index(face_, code);
      if (glyph != 0 && baseEncoding_ == kEncodingBuiltin && HasEmbeddedProgram()) {
        if (const char* standard = GetStandardGlyphName(kEncodingStandard, code))
          unicodes_[code] = GlyphNameToUnicode(standard);
      }
      glyphs_[code] = glyph == 0 ? kNoGlyph : static_cast<uint16_t>(glyph);
      continue;
    }
    unicodes_[code] = GlyphNameToUnicode(name);
    FT_UInt glyph = GlyphIndexOfName(name);
    if (glyph == 0) {
      // A missing blank stays blank: the charmap fallback below could put some other glyph in its
      // place.
      if (std::strcmp(name, ".notdef") == 0 || std::strcmp(name, "space") == 0) {
        unicodes_[code] = 32;
        glyphs_[code] = kNoGlyph;
        continue;
      }
      glyph = FT_Get_Char_Index(face_, code);
    }
    glyphs_[code] = static_cast<uint16_t>(glyph);
  }
}

}  // namespace vz
