// The standard encodings, glyph names and standard font names.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/base/byte_string.h"
#include "engine/data/standard_font_tables.h"
#include "engine/page/font_encoding.h"
#include "engine/page/glyph_names.h"
#include "engine/page/standard_fonts.h"

namespace vz {
namespace {

// Pins the font name and encoding tables to known values: glyph names by encoding and code,
// conversion between codes and Unicode, Unicode from glyph names, and the aliases and widths of
// the standard fonts. The cases lean on the edges, such as the first code with a name, codes above
// one byte, unknown ids and missing names. Names that may be null are turned into text first, so
// that a missing name compares equal to an expected null and prints readably.
std::string NameOrNull(const char* name) { return name ? name : "(null)"; }

TEST(FontEncoding, StandardGlyphNames) {
  // 0x1F lies just below the first named code, 32. Code 0x141 keeps only its low byte, 0x41, and
  // so gives "A". The ids 7 and -1 lie outside the six named encodings and give no name.
  struct Case {
    FontEncodingId encoding;
    uint32_t code;
    const char* name;
  } cases[] = {
      {kEncodingWinAnsi, 0x80, "Euro"},       {kEncodingStandard, 0x80, nullptr},
      {kEncodingWinAnsi, 0x1F, nullptr},      {kEncodingStandard, 0x1F, nullptr},
      {kEncodingMacRoman, 0xC1, "exclamdown"}, {kEncodingMacRoman, 0xDB, "Euro"},
      {kEncodingMacRoman, 0xAD, "notequal"},  {kEncodingMacRoman, 0x7F, nullptr},
      {kEncodingWinAnsi, 0x7F, "bullet"},     {kEncodingWinAnsi, 0x9D, "bullet"},
      {kEncodingWinAnsi, 0xA0, "space"},      {kEncodingWinAnsi, 0xAD, "hyphen"},
      {kEncodingStandard, 0x27, "quoteright"}, {kEncodingSymbol, 0xA0, "Euro"},
      {kEncodingSymbol, 0x61, "alpha"},       {kEncodingZapfDingbats, 0x80, "a89"},
      {kEncodingZapfDingbats, 0x8D, "a96"},   {kEncodingMacExpert, 0x21, "exclamsmall"},
      {kEncodingWinAnsi, 0x141, "A"},  // taken modulo 256
      {kEncodingBuiltin, 0x41, nullptr},      {7, 0x41, nullptr},
      {-1, 0x41, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameOrNull(GetStandardGlyphName(c.encoding, c.code)), NameOrNull(c.name))
        << "encoding " << c.encoding << " code " << c.code;
  }
}

TEST(FontEncoding, NamedEncodingCounts) {
  // The published tables' sizes: a damaged generator shows here.
  const int expected[6] = {224, 223, 165, 149, 189, 202};
  // The named encodings are numbered from 1, so the expected count sits at index encoding - 1.
  for (FontEncodingId encoding = 1; encoding <= 6; ++encoding) {
    int names = 0;
    for (uint32_t code = 32; code < 256; ++code)
      if (GetStandardGlyphName(encoding, code)) ++names;
    EXPECT_EQ(names, expected[encoding - 1]) << "encoding " << encoding;
  }
}

TEST(FontEncoding, CharCodeToUnicodeAndBack) {
  // The no-break space comes back as a plain space, 0x20, and not as 0xA0.
  EXPECT_EQ(CharCodeToUnicode(kTagAdobeLatin1, 0xA0), 0x20);
  EXPECT_EQ(CharCodeToUnicode(kTagAdobeLatin1, 0x80), 0x20AC);
  EXPECT_EQ(CharCodeToUnicode(kTagAdobeLatin1, 0x1F), 0);
  // The code tables are separate from the name tables: MacRoman 0xDB has the glyph name Euro, yet
  // here it converts to the currency sign.
  EXPECT_EQ(CharCodeToUnicode(kTagAppleRoman, 0xDB), 0xA4);
  EXPECT_EQ(CharCodeToUnicode(kTagAppleRoman, 0xCA), 0x20);
  EXPECT_EQ(CharCodeToUnicode(kTagAppleRoman, 0xAD), 0);  // a Mac OS Roman addition
  EXPECT_EQ(CharCodeToUnicode(kTagAppleRoman, 0xC1), 0xA1);
  EXPECT_EQ(CharCodeToUnicode(kTagAdobeStandard, 0x27), 0x2019);
  EXPECT_EQ(CharCodeToUnicode(kTagAdobeStandard, 0x60), 0x2018);
  EXPECT_EQ(CharCodeToUnicode(kTagAdobeExpert, 0x21), 0xF721);
  EXPECT_EQ(CharCodeToUnicode(kTagUnicode, 0x41), 0x41);
  EXPECT_EQ(CharCodeToUnicode(kTagUnicode, 0x141), 0x41);
  EXPECT_EQ(CharCodeToUnicode(EncodingTag('x', 'y', 'z', 'w'), 0x41), 0);

  // In this direction 0 means that the encoding has no code for the character, and an unknown tag
  // answers the same way.
  EXPECT_EQ(UnicodeToCharCode(kTagAdobeStandard, 0x2019), 0x27u);
  EXPECT_EQ(UnicodeToCharCode(kTagAdobeLatin1, 0x2022), 0x7Fu);  // first of six
  EXPECT_EQ(UnicodeToCharCode(kTagMsSymbol, 0x3B1), 0x61u);
  EXPECT_EQ(UnicodeToCharCode(kTagMsSymbol, 0x20AC), 0u);  // Euro has no symb value
  EXPECT_EQ(UnicodeToCharCode(kTagAdobeCustom, 0x20AC), 0xA0u);
  // Only the low 16 bits are kept: 0x12345 becomes 0x2345.
  EXPECT_EQ(UnicodeToCharCode(kTagUnicode, 0x12345), 0x2345u);
  EXPECT_EQ(UnicodeToCharCode(kTagAppleRoman, 0x4E00), 0u);
  EXPECT_EQ(UnicodeToCharCode(EncodingTag('x', 'y', 'z', 'w'), 0x41), 0u);
}

TEST(FontEncoding, SymbolReverseTableLeavesOutPrivateGlyphs) {
  int values = 0;
  // Starts at 1 and counts non-zero results, because 0 is the answer for a character that is not
  // found.
  for (uint32_t unicode = 1; unicode < 0x10000; ++unicode)
    if (UnicodeToCharCode(kTagMsSymbol, unicode) != 0) ++values;
  EXPECT_EQ(values, 162);
}

TEST(GlyphNames, NameForms) {
  // The "uni" form takes exactly four upper-case hexadecimal digits, so "uni20ac" and
  // "uni20AC20AD" give 0, while a suffix after a dot is dropped. "u1F600" is cut to 16 bits and
  // gives 0xF600; "u41" has too few digits.
  struct Case {
    const char* name;
    uint16_t unicode;
  } cases[] = {
      {"uni20AC", 0x20AC}, {"Euro", 0x20AC},      {"A", 0x41},        {"A.sc", 0x41},
      {"uni0041.alt", 0x41}, {"u1F600", 0xF600},  {"u0041", 0x41},    {"u41", 0},
      {"uni20ac", 0},      {"uni20AC20AD", 0},    {"quoteright", 0x2019}, {"zcaron", 0x17E},
      {"a100", 0x275E},    {"nosuchglyph", 0},    {"", 0},            {".notdef", 0},
      {"g123", 0},         {"space", 0x20},       {"zzzzzz", 0},      {"AAAAA", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlyphNameToUnicode(c.name), c.unicode) << c.name;
  EXPECT_EQ(GlyphNameToUnicode(nullptr), 0);
}

TEST(StandardFonts, IdentifyAliases) {
  // Matching is exact: another case, a space for the comma or an extra letter gives -1 and leaves
  // the name as it was. A match rewrites the name to its canonical form.
  struct Case {
    const char* name;
    int32_t index;
    const char* canonical;
  } cases[] = {
      {"Arial,BoldItalic", 6, "Helvetica-BoldOblique"},
      {"Arial-BoldItalic", 6, "Helvetica-BoldOblique"},
      {"Arial-BoldItalicMT", 6, "Helvetica-BoldOblique"},
      {"TimesNewRomanPS-ItalicMT", 10, "Times-Italic"},
      {"CourierNew", 0, "Courier"},
      {"Symbol", 12, "Symbol"},
      {"ZapfDingbats", 13, "ZapfDingbats"},
      {"arial", -1, "arial"},
      {"Arial Bold", -1, "Arial Bold"},
      {"Helvetica-Boldx", -1, "Helvetica-Boldx"},
      {"", -1, ""},
  };
  for (const Case& c : cases) {
    ByteString name(c.name);
    EXPECT_EQ(IdentifyStandardFont(name), c.index) << c.name;
    EXPECT_EQ(std::string(name.c_str()), c.canonical) << c.name;
  }
  // An embedded NUL does not make a shorter standard name.
  ByteString withNul("Arial\0X", 7);
  EXPECT_EQ(IdentifyStandardFont(withNul), -1);
}

TEST(StandardFonts, AliasTableIsSortedAndEveryAliasFound) {
  // Strictly increasing names also rule out duplicates among the 77 aliases.
  for (int i = 1; i < 77; ++i)
    EXPECT_LT(std::strcmp(kStandardFontAliases[i - 1].name, kStandardFontAliases[i].name), 0);
  for (const StandardFontAlias& alias : kStandardFontAliases) {
    // Looked up through a copy, because a successful lookup changes the string it is given.
    ByteString name(alias.name);
    EXPECT_EQ(IdentifyStandardFont(name), alias.index) << alias.name;
  }
}

TEST(StandardFonts, Widths) {
  int32_t width = 0;
  EXPECT_TRUE(GetStandardGlyphWidth(4, "A", &width));
  EXPECT_EQ(width, 667);
  EXPECT_TRUE(GetStandardGlyphWidth(5, "a", &width));
  EXPECT_EQ(width, 556);
  EXPECT_TRUE(GetStandardGlyphWidth(9, "a", &width));  // Times-Bold
  EXPECT_EQ(width, 500);
  EXPECT_TRUE(GetStandardGlyphWidth(13, "a1", &width));
  EXPECT_EQ(width, 974);
  EXPECT_FALSE(GetStandardGlyphWidth(4, "nosuch", &width));
  // Font indexes run from 0 to 13, so 14 and -1 are the nearest values outside.
  EXPECT_FALSE(GetStandardGlyphWidth(14, "A", &width));
  EXPECT_FALSE(GetStandardGlyphWidth(-1, "A", &width));
  EXPECT_FALSE(GetStandardGlyphWidth(4, nullptr, &width));
}

}  // namespace
}  // namespace vz
