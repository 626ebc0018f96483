// CID fonts from Type 0 font dictionaries written as PDF text.

#include "engine/page/cid_font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/objects/pdf_array.h"
#include "engine/page/cmap_packs.h"
#include "engine/page/gdi_font_provider.h"
#include "tests/page/font_test_support.h"

namespace vz_test {
namespace {

using vz::CIDFont;

// Returns an empty string when the file cannot be read, so the tests check the data or the loaded
// program before relying on it.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(VZ_TEST_DATA_DIR) + "/page/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The descendant is always object 2, so the text passed along with this dictionary has to define
// that object.
std::string Type0(const std::string& encoding) {
  return "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding " + encoding +
         " /DescendantFonts [2 0 R] >>";
}

// Writes object 2 as a Japan1 CID font, with the given entries placed inside its dictionary. The
// text ends after endobj, so callers can append objects 3 to 5 behind it.
std::string Descendant(const std::string& entries) {
  return "2 0 obj\n<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test"
         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> " +
         entries + " >>\nendobj\n";
}

class CIDFontTest : public FontTest {};

TEST_F(CIDFontTest, WidthsVerticalMetricsAndUnicode) {
  // The pack has to be registered before the font is loaded; the map from 0x8140 to CID 633 comes
  // from it.
  vz::RegisterJapan1CMapPack();
  vz::Font* font = LoadFontText(Type0("/90ms-RKSJ-V"),
                                Descendant("/DW 900 /W [1 [500 600] 10 20 700 30 [40] /Bad 50 60 70]"));
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->GetFontType(), vz::FontType::CIDFont);
  CIDFont* cid = static_cast<CIDFont*>(font);
  EXPECT_TRUE(cid->IsVertWriting());
  EXPECT_EQ(cid->GetCharset(), vz::CIDCharset::Japan1);
  int16_t x = 0, y = 0;
  cid->GetVertOrigin(1, x, y);
  EXPECT_EQ(x, 450);
  // The font has no /DW2, so the PDF defaults apply: an origin height of 880 and an advance of
  // -1000.
  EXPECT_EQ(y, 880);
  EXPECT_EQ(cid->GetVertAdvance(), -1000);
  // 0x8140 is CID 633, the ideographic space.
  EXPECT_EQ(font->CountChar(vz::ByteStringView("\x41\x81\x40", 3)), 2);
  EXPECT_EQ(font->UnicodeFromCharCode(0x8140), 0x3000);
  // CID 633 is not listed in /W, so it gets the /DW value of 900.
  EXPECT_EQ(font->GetCharWidth(0x8140), 900);
  EXPECT_TRUE(font->IsUnicodeCompatible());

  vz::Font* identity = LoadFontText(Type0("/Identity-H"),
                                    Descendant("/W [1 [500 600] 10 20 700 30 [40] /Bad 50 60 70]"));
  ASSERT_NE(identity, nullptr);
  // The /W array mixes its two forms: a first CID with a list, where 1 [500 600] sets CIDs 1 and
  // 2, and a range with one width, where 10 20 700 sets CIDs 10 to 20. There is no /DW, so the
  // CIDs left out, such as 3 and 21, get the PDF default of 1000. The numbers after the stray name
  // /Bad set nothing, so 50 gets 1000 too.
  struct Case {
    uint32_t code;
    int32_t width;
  } cases[] = {{1, 500}, {2, 600}, {3, 1000}, {10, 700}, {20, 700}, {21, 1000}, {30, 40}, {50, 1000}};
  for (const Case& c : cases) EXPECT_EQ(identity->GetCharWidth(c.code), c.width) << c.code;
  // With Identity-H the code is the CID. The Japan1 ordering of the descendant picks the table
  // that leads from CID 843 to Unicode.
  EXPECT_EQ(identity->UnicodeFromCharCode(843), 0x3042);
  EXPECT_FALSE(static_cast<CIDFont*>(identity)->IsVertWriting());
}

TEST_F(CIDFontTest, CidToGidMapStaysInsideItsData) {
  const std::string program = ReadFixture("unicode_cmap.ttf");
  ASSERT_FALSE(program.empty());
  // The length is given because the data contains zero bytes. It holds five big-endian glyph
  // numbers, which send CIDs 0 to 4 to glyphs 3, 2, 1, 0 and 5.
  const std::string map("\x00\x03\x00\x02\x00\x01\x00\x00\x00\x05", 10);
  vz::Font* font = LoadFontText(
      Type0("/Identity-H"),
      Descendant("/FontDescriptor 3 0 R /CIDToGIDMap 4 0 R") +
          "3 0 obj\n<< /Flags 4 /FontFile2 5 0 R >>\nendobj\n" + StreamObject(4, "", map) +
          StreamObject(5, "", program));
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(font->HasEmbeddedProgram());
  EXPECT_EQ(font->GlyphFromCharCode(0), 3);
  EXPECT_EQ(font->GlyphFromCharCode(4), 5);
  // The entry for CID 5 would start at byte 10, just past the ten bytes of data. The answer is -1,
  // meaning no glyph, and not the CID itself.
  EXPECT_EQ(font->GlyphFromCharCode(5), -1);
  EXPECT_EQ(font->GlyphFromCharCode(0xFFFF), -1);

  // Without a CIDToGIDMap the glyph is the CID.
  vz::Font* plain = LoadFontText(Type0("/Identity-H"),
                                 Descendant("/FontDescriptor 3 0 R") +
                                     "3 0 obj\n<< /Flags 4 /FontFile2 5 0 R >>\nendobj\n" +
                                     StreamObject(5, "", program));
  ASSERT_NE(plain, nullptr);
  // The map above would have turned CID 2 into glyph 1.
  EXPECT_EQ(plain->GlyphFromCharCode(2), 2);
}

TEST_F(CIDFontTest, BrokenDictionariesFailToLoad) {
  const char* fonts[] = {
      "<< /Subtype /Type0 /Encoding /Identity-H >>",
      "<< /Subtype /Type0 /Encoding /Identity-H /DescendantFonts [] >>",
      "<< /Subtype /Type0 /Encoding /Identity-H /DescendantFonts [7] >>",
      "<< /Subtype /Type0 /DescendantFonts [2 0 R] >>",
  };
  // Object 2 is valid here, so each failure is due to the Type 0 dictionary: no descendants, an
  // empty list, a number in place of a dictionary, or no /Encoding.
  for (const char* text : fonts) EXPECT_EQ(LoadFontText(text, Descendant("")), nullptr) << text;
}

TEST_F(CIDFontTest, CodePagesWithoutPacksGoThroughTheSystemConverter) {
  // No Korea1 pack: Unicode comes from code page 949.
  vz::Font* font = LoadFontText(Type0("/KSC-EUC-H"), Descendant(""));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->UnicodeFromCharCode(0xB0A1), 0xAC00);
  // The conversion has to work in both directions, so the same pair is checked backwards.
  EXPECT_EQ(font->CharCodeFromUnicode(0xAC00), 0xB0A1);
  vz::Font* sjis = LoadFontText(Type0("/90ms-RKSJ-H"), Descendant(""));
  ASSERT_NE(sjis, nullptr);
  // CP932, not plain Shift-JIS: 0x815F is the backslash-like reverse solidus.
  EXPECT_EQ(sjis->UnicodeFromCharCode(0x8160), 0xFF5E);
  EXPECT_EQ(sjis->UnicodeFromCharCode(0x41), 0x41);
}

TEST_F(CIDFontTest, Japan1FontsWithoutProgramTurnVerticalFormsAndMirrorTheBackslash) {
  vz::RegisterJapan1CMapPack();
  vz::RegisterGdiFontProvider();  // the fixed em box 0, -220, 1000, 780 for every glyph
  const std::string noProgram =
      "2 0 obj\n<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Ryumin-Light"
      " /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> >>\nendobj\n";
  vz::Font* font = LoadFontText(Type0("/Identity-V"), noProgram);
  ASSERT_NE(font, nullptr);
  // Without a face the glyph boxes can only come from the provider, which makes the expected
  // numbers below predictable.
  ASSERT_EQ(font->GetFace(), nullptr);
  const CIDFont* cid = static_cast<CIDFont*>(font);
  struct Case {
    uint16_t cid;
    bool has;
    // A matrix a, b, c, d, e, f in which 127 stands for 1. The last two are shifts, with 127
    // meaning a full em of 1000. For CID 97, x becomes 55 * 1000 / 127 - x, about 433.07 - x, so
    // the edges 0 and 1000 land on 433.07 and -566.93.
    int8_t t[6];
    // Transformed boxes are rounded outwards, which turns those edges into -567 and 434, and they
    // have the larger y in top. Without a transform the provider's box is returned unchanged, with
    // -220 in top.
    vz::GlyphBox box;  // left, top, right, bottom
  } cases[] = {
      // The backslash is drawn with the slash, mirrored back.
      {97, true, {-127, 0, 0, 127, 55, 0}, {-567, 780, 434, -220}},
      // The vertical form of the fullwidth macron: a quarter turn.
      {7889, true, {0, -127, 127, 0, 17, 127}, {-87, 1000, 914, 0}},
      // The ideographic comma moves to the upper right.
      {7887, true, {127, 0, 0, 127, 76, 76}, {598, 1379, 1599, 378}},
      {634, false, {}, {0, -220, 1000, 780}},   // the horizontal comma
      {8209, false, {}, {0, -220, 1000, 780}},  // the down arrow is one already
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cid);
    const int8_t* t = cid->GetJapan1VerticalTransform(c.cid);
    ASSERT_EQ(t != nullptr, c.has);
    // Rows without a transform have no values to compare, so the loop ends at once when t is null.
    for (int i = 0; t && i < 6; ++i) EXPECT_EQ(t[i], c.t[i]) << i;
    vz::GlyphBox box;
    font->GetCharBBox(c.cid, box);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.bottom, c.box.bottom);
  }
  // CID 97, the backslash, is looked up as 0x2F, the slash; the mirroring transform checked above
  // turns it back.
  EXPECT_EQ(font->GlyphFromCharCode(97), 0x2F);

  // Only Japan1 fonts without a program have them.
  vz::Font* gb = LoadFontText(Type0("/Identity-V"),
                              "2 0 obj\n<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light"
                              " /CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >> >>\nendobj\n");
  ASSERT_NE(gb, nullptr);
  // The same CID had a transform in the Japan1 font, so it is the GB1 ordering that rules it out
  // here.
  EXPECT_EQ(static_cast<CIDFont*>(gb)->GetJapan1VerticalTransform(7889), nullptr);
  const std::string program = ReadFixture("unicode_cmap.ttf");
  vz::Font* embedded = LoadFontText(Type0("/Identity-V"),
                                    Descendant("/FontDescriptor 3 0 R") +
                                        "3 0 obj\n<< /Flags 4 /FontFile2 5 0 R >>\nendobj\n" +
                                        StreamObject(5, "", program));
  ASSERT_NE(embedded, nullptr);
  ASSERT_TRUE(embedded->HasEmbeddedProgram());
  EXPECT_EQ(static_cast<CIDFont*>(embedded)->GetJapan1VerticalTransform(7889), nullptr);
}

}  // namespace
}  // namespace vz_test
