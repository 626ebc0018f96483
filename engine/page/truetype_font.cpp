/*
 * Fills the glyph and Unicode tables for codes 0 to 255 from the face's charmaps. LoadGlyphMap
 * chooses between a path that looks codes up directly and one that goes through glyph names.
 * FT_Get_Char_Index reads whichever charmap is current, so each selection must come before the
 * lookups that rely on it.
 */
#include "engine/page/truetype_font.h"

#include "engine/page/glyph_names.h"

namespace vz {

namespace {

// Symbol charmaps (3,0) place the codes in one of these pages.
const uint32_t kSymbolPrefixes[4] = {0x0000, 0xF000, 0xF100, 0xF200};

// Takes the first page with a hit: 0x41 is looked up as 0x0041, 0xF041, 0xF141, then 0xF241.
// FreeType returns 0 for a code with no glyph.
FT_UInt SymbolGlyph(FT_Face face, uint32_t code) {
  for (uint32_t prefix : kSymbolPrefixes)
    if (FT_UInt glyph = FT_Get_Char_Index(face, code + prefix)) return glyph;
  return 0;
}

}  // namespace

void TrueTypeFont::LoadGlyphMap() {
  if (!face_) return;
  const bool standardLatin =
      baseEncoding_ == kEncodingWinAnsi || baseEncoding_ == kEncodingMacRoman;
  // WinAnsi or MacRoman without Differences takes the name path even when the font is not flagged
  // nonsymbolic.
  if (!(flags_ & kFontFlagNonsymbolic) && (!standardLatin || differences_)) {
    if (LoadSymbolicGlyphs()) return;
  }
  LoadNonSymbolicGlyphs();
}

// The symbolic path; false only when nothing applies (then glyph = code).
bool TrueTypeFont::LoadSymbolicGlyphs() {
  // A charmap counts only if it gives at least one glyph; otherwise the next attempt overwrites
  // the table.
  if (SelectCharmap(face_, 3, 0)) {
    bool any = false;
    for (uint32_t code = 0; code < 256; ++code) {
      glyphs_[code] = static_cast<uint16_t>(SymbolGlyph(face_, code));
      any = any || glyphs_[code] != 0;
    }
    if (any) {
      // The glyphs are already stored, so switching the charmap here affects only the Unicode
      // values.
      if (baseEncoding_ != kEncodingBuiltin) {
        for (uint32_t code = 0; code < 256; ++code)
          if (const char* name = CharName(code)) unicodes_[code] = GlyphNameToUnicode(name);
      } else if (SelectCharmap(face_, 1, 0)) {
        for (uint32_t code = 0; code < 256; ++code)
          unicodes_[code] = CharCodeToUnicode(kTagAppleRoman, code);
      }
      return true;
    }
  }
  if (SelectCharmap(face_, 1, 0)) {
    bool any = false;
    for (uint32_t code = 0; code < 256; ++code) {
      glyphs_[code] = static_cast<uint16_t>(FT_Get_Char_Index(face_, code));
      unicodes_[code] = CharCodeToUnicode(kTagAppleRoman, code);
      any = any || glyphs_[code] != 0;
    }
    if (any) return true;
  }
  if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) == 0) {
    bool any = false;
    for (uint32_t code = 0; code < 256; ++code) {
      glyphs_[code] = static_cast<uint16_t>(FT_Get_Char_Index(face_, code));
      unicodes_[code] = static_cast<uint16_t>(code);
      any = any || glyphs_[code] != 0;
    }
    if (any) return true;
  }
  for (uint32_t code = 0; code < 256; ++code) glyphs_[code] = static_cast<uint16_t>(code);
  return true;
}

void TrueTypeFont::LoadNonSymbolicGlyphs() {
  enum class Charmap { None, MsUnicode, AppleRoman, MsSymbol };
  Charmap charmap = Charmap::None;
  if (SelectCharmap(face_, 3, 1))
    charmap = Charmap::MsUnicode;
  else if (SelectCharmap(face_, 1, 0))
    charmap = Charmap::AppleRoman;
  else if (SelectCharmap(face_, 3, 0))
    charmap = Charmap::MsSymbol;

  for (uint32_t code = 0; code < 256; ++code) {
    const char* name = CharName(code);
    if (!name) {
      glyphs_[code] = HasEmbeddedProgram() ? 0 : kNoGlyph;
      continue;
    }
    const uint16_t unicode = GlyphNameToUnicode(name);
    unicodes_[code] = unicode;
    FT_UInt glyph = 0;
    // A symbol charmap is searched by code, the others by the name's Unicode value. Apple Roman
    // needs one more step: Adieresis is U+00C4, which becomes Mac code 0x80.
    if (charmap == Charmap::MsSymbol)
      glyph = SymbolGlyph(face_, code);
    else if (unicode == 0)
      glyph = 0;
    else if (charmap == Charmap::MsUnicode)
      glyph = FT_Get_Char_Index(face_, unicode);
    else if (charmap == Charmap::AppleRoman)
      glyph = FT_Get_Char_Index(face_, UnicodeToCharCode(kTagAppleRoman, unicode));
    // The face is asked for the name before the raw code, which may stand for another character in
    // this charmap.
    if (glyph == 0 || glyph == kNoGlyph) {
      glyph = GlyphIndexOfName(name);
      if (glyph == 0) glyph = FT_Get_Char_Index(face_, code);
    }
    glyphs_[code] = static_cast<uint16_t>(glyph);
  }
}

}  // namespace vz
