// Loading fonts from their dictionaries: the factory, descriptors, widths,
// encodings, embedded programs and their failures.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/data/builtin_font_programs.h"
#include "engine/page/freetype_library.h"
#include "engine/page/simple_font.h"
#include "engine/page/type1_font.h"
#include "tests/page/font_test_support.h"

namespace vz {
namespace {

using vz_test::FontTest;
using vz_test::StreamObject;

// Builds fonts from small PDF object texts and checks what loading makes of them: class,
// descriptor values, widths, encodings and the face that draws the glyphs. Program bytes come from
// fixture files or the built-in fonts, are wrapped as stream objects and are referred to from the
// font's descriptor. Most tests load through the shared fixture and then query the font by
// character code, with glyphs checked by the name FreeType gives them. Damaged programs must still
// leave a usable font with a substitute face.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(VZ_TEST_DATA_DIR) + "/page/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Copied by explicit size, since a font program is binary and may hold zero bytes.
std::string BuiltinProgram(int32_t slot) {
  const BuiltinFontProgram& program = kBuiltinFontPrograms[slot];
  return std::string(reinterpret_cast<const char*>(program.data), program.size);
}

// A bitmap-only font that FreeType reads (BDF).
const char kBitmapFont[] =
    "STARTFONT 2.1\nFONT -misc-box-medium-r-normal--8-80-75-75-c-80-iso8859-1\n"
    "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\n"
    "FONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 1000 0\n"
    "DWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nENDCHAR\nENDFONT\n";

// "(none)" stands for no glyph or no face. Glyph 0 is a real glyph and gives the program's own
// name for it. The buffer starts zeroed, so a name FreeType cannot supply comes out empty.
std::string GlyphName(Font* font, uint32_t code) {
  const int32_t glyph = font->GlyphFromCharCode(code);
  if (glyph < 0 || !font->GetFace()) return "(none)";
  char name[64] = {};
  FT_Get_Glyph_Name(font->GetFace(), static_cast<FT_UInt>(glyph), name, sizeof(name));
  return name;
}

TEST_F(FontTest, FactoryChoosesTheClassBySubtype) {
  // A missing subtype, one that is no name and /Type1C all end up as Type 1, so the factory turns
  // down none of these dictionaries.
  struct Case {
    const char* dict;
    bool made;
    FontType type;
  } cases[] = {
      {"<< /Subtype /Type1 /BaseFont /Foo >>", true, FontType::Type1},
      {"<< /Subtype /MMType1 /BaseFont /Foo >>", true, FontType::Type1},
      {"<< /Subtype /Type1C >>", true, FontType::Type1},
      {"<< /BaseFont /Foo >>", true, FontType::Type1},
      {"<< /Subtype 12 >>", true, FontType::Type1},
      {"<< /Subtype /TrueType /BaseFont /Foo >>", true, FontType::TrueType},
      // Black typeface in GBK: with FontFile2 an ordinary TrueType font,
      // without it a CID font read as GBK.
      {"<< /Subtype /TrueType /BaseFont <BADACCE5> /FontDescriptor << /FontFile2 2 0 R >> >>",
       true, FontType::TrueType},
      {"<< /Subtype /TrueType /BaseFont <BADACCE5> /FontDescriptor << /Flags 4 >> >>", true,
       FontType::CIDFont},
      {"<< /Subtype /TrueType /BaseFont <CBCECCE541> >>", true, FontType::CIDFont},
      {"<< /Subtype /Type3 >>", true, FontType::Type3},
      {"<< /Subtype /Type0 >>", true, FontType::CIDFont},
  };
  for (const Case& c : cases) {
    SetObjects(std::string("1 0 obj\n") + c.dict + "\nendobj\n");
    // The font is held only for this round, so it is gone before the next case replaces the
    // objects it was made from.
    vz_test::FontPtr font(CreateFont(nullptr, objects_->Dict(1)));
    EXPECT_EQ(font != nullptr, c.made) << c.dict;
    if (font) {
      EXPECT_EQ(font->GetFontType(), c.type) << c.dict;
    }
  }
  EXPECT_EQ(CreateFont(nullptr, nullptr), nullptr);
}

TEST_F(FontTest, DescriptorValues) {
  // A Descent of 200 has its sign turned, while a small one of 5 stays positive. StemV forces bold
  // from 201, not at 200. An angle of -0.5 already counts as italic, so it is not cut to a whole
  // number first. Flags default to 32 when absent, but an explicit 0 stays 0.
  struct Case {
    const char* entries;
    uint32_t flags;
    int32_t descent;
  } cases[] = {
      {"/Descent 200", 32, -200},
      {"/Descent 5", 32, 5},
      {"/Descent -210", 32, -210},
      {"/StemV 201 /Descent -1", 32 | kFontFlagForceBold, -1},
      {"/StemV 200 /Descent -1", 32, -1},
      {"/ItalicAngle -12 /Descent -1", 32 | kFontFlagItalic, -1},
      {"/ItalicAngle 0 /Descent -1", 32, -1},
      {"/Flags 0 /Descent -1", 0, -1},
      {"/Flags 6 /ItalicAngle -0.5 /Descent -1", 6 | kFontFlagItalic, -1},
  };
  for (const Case& c : cases) {
    // With a FontBBox, the face's metrics do not replace Ascent and Descent.
    Font* font = LoadFontText(std::string("<< /Subtype /Type1 /BaseFont /Foo /FontDescriptor << "
                                          "/FontBBox [0 -250 1000 750] ") +
                              c.entries + " >> >>");
    ASSERT_NE(font, nullptr) << c.entries;
    // The whole flag word is compared, so a bit set without cause fails as well.
    EXPECT_EQ(font->GetFlags(), c.flags) << c.entries;
    EXPECT_EQ(font->GetDescent(), c.descent) << c.entries;
  }
  Font* font = LoadFontText(
      "<< /Subtype /Type1 /BaseFont /Foo /FontDescriptor << /FontBBox [-10 -200 1000 900] "
      "/Ascent 800 /Descent -200 /FontWeight 700 >> >>");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetFontBBox().left, -10);
  EXPECT_EQ(font->GetFontBBox().bottom, -200);
  EXPECT_EQ(font->GetFontBBox().right, 1000);
  EXPECT_EQ(font->GetFontBBox().top, 900);
  EXPECT_EQ(font->GetAscent(), 800);
  EXPECT_EQ(font->GetFontWeight(), 700);
}

TEST(FontUnits, RoundedAndNeverDividedByZero) {
  FT_FaceRec face;
  // A zeroed record is enough, because the conversion is given nothing but the units per em to
  // work with.
  std::memset(&face, 0, sizeof(face));
  face.units_per_EM = 2048;
  EXPECT_EQ(FontUnitsTo1000(1024, &face), 500);
  // -1 * 1000 / 2048 is about -0.49 and gives 0, not the -1 that rounding down would give; 3 units
  // make about 1.46 and give 1.
  EXPECT_EQ(FontUnitsTo1000(-1, &face), 0);
  EXPECT_EQ(FontUnitsTo1000(1, &face), 0);
  EXPECT_EQ(FontUnitsTo1000(3, &face), 1);
  // 2048 * 40 units scale to 40000, which is above the 16-bit limit of 32767.
  EXPECT_EQ(FontUnitsTo1000(2048 * 40, &face), INT16_MAX);  // kept within 16 bits
  EXPECT_EQ(FontUnitsTo1000(-2048 * 40, &face), INT16_MIN);
  // With no units per em, or no face at all, the value comes back unscaled.
  face.units_per_EM = 0;
  EXPECT_EQ(FontUnitsTo1000(1234, &face), 1234);
  EXPECT_EQ(FontUnitsTo1000(1234, nullptr), 1234);
}

TEST_F(FontTest, WidthsStayInsideTheTable) {
  // LastChar neither hides widths that are there (0) nor reaches past the array (200). From 250
  // only six of the ten widths fit, as codes end at 255. From -2 the first two fall below code 0,
  // so code 0 gets the third. The extreme FirstChar values would overflow if an index were simply
  // added to them.
  struct Case {
    const char* entries;
    uint32_t code;
    int32_t width;
  } cases[] = {
      {"/FirstChar 65 /LastChar 0 /Widths [500 600]", 65, 500},
      {"/FirstChar 65 /LastChar 0 /Widths [500 600]", 66, 600},
      {"/FirstChar 65 /LastChar 200 /Widths [500 600]", 66, 600},
      {"/FirstChar 250 /Widths [1 2 3 4 5 6 7 8 9 10]", 250, 1},
      {"/FirstChar 250 /Widths [1 2 3 4 5 6 7 8 9 10]", 255, 6},
      {"/FirstChar 250 /Widths [1 2 3 4 5 6 7 8 9 10]", 0, 0},
      {"/FirstChar -2 /Widths [1 2 3 4]", 0, 3},
      {"/FirstChar -2 /Widths [1 2 3 4]", 1, 4},
      {"/FirstChar 2147483647 /LastChar 2147483647 /Widths [1 2 3]", 255, 0},
      {"/FirstChar -2147483647 /LastChar 5 /Widths [1 2 3]", 0, 0},
      {"/FirstChar 65 /Widths [70000 -1]", 65, 70000 - 65536},  // low 16 bits
      {"/FirstChar 65 /Widths [70000 -1]", 66, 65535},
      {"/FirstChar 65 /Widths [500]", 200, 333},  // MissingWidth
  };
  for (const Case& c : cases) {
    // Symbolic and without a face of its own: no substitute metrics join in
    // for a width of 0 when the font has no program.
    Font* font = LoadFontText(std::string("<< /Subtype /Type1 /BaseFont /Foo ") + c.entries +
                              " /FontDescriptor << /MissingWidth 333 /Flags 4 >> >>");
    ASSERT_NE(font, nullptr) << c.entries;
    const int32_t width = font->GetCharWidth(c.code);
    // With a face, a case expecting 0 checks only that the lookup returns, since the answer may
    // then be the face's own advance.
    if (c.width == 0 && font->GetFace()) continue;  // the substitute's advance
    EXPECT_EQ(width, c.width) << c.entries << " code " << c.code;
  }
}

TEST_F(FontTest, StandardFontWidths) {
  // Courier keeps 600 outside its Widths.
  Font* courier = LoadFontText(
      "<< /Subtype /Type1 /BaseFont /Courier /FirstChar 65 /LastChar 66 /Widths [700 800] >>");
  ASSERT_NE(courier, nullptr);
  EXPECT_EQ(courier->GetCharWidth(65), 700);
  EXPECT_EQ(courier->GetCharWidth(200), 600);
  // A renamed bold alias takes the bold widths, though it is drawn from the
  // upright program.
  Font* bold = LoadFontText("<< /Subtype /Type1 /BaseFont /Arial,Bold >>");
  ASSERT_NE(bold, nullptr);
  // The alias is replaced by the canonical name, and that name selects the standard widths.
  EXPECT_EQ(std::string(bold->GetBaseFont().c_str()), "Helvetica-Bold");
  EXPECT_EQ(static_cast<SimpleFont*>(bold)->GetBaseEncoding(), kEncodingStandard);
  // 611 is the bold width of "b"; the regular font below has 556, so a lookup that ignored the
  // weight would show.
  EXPECT_EQ(bold->GetCharWidth('b'), 611);
  ASSERT_NE(bold->GetSubstFontInfo(), nullptr);
  EXPECT_EQ(bold->GetSubstFontInfo()->weight, 700);
  Font* regular = LoadFontText("<< /Subtype /Type1 /BaseFont /Helvetica >>");
  ASSERT_NE(regular, nullptr);
  EXPECT_EQ(regular->GetCharWidth('b'), 556);
  // Two fonts loaded separately under an alias and its canonical name share one face. The earlier
  // font is still in use here, so the fixture has to keep its loaded fonts alive.
  EXPECT_EQ(bold->GetFace(), LoadFontText("<< /Subtype /Type1 /BaseFont /Helvetica-Bold >>")
                                 ->GetFace());
}

TEST_F(FontTest, DifferencesCodesWrapIntoTheTable) {
  // A number sets the current code and each name takes that code and moves it on by one. Codes
  // wrap modulo 256: -1 is 255, 300 is 44 and 257 is 1. 4.7 is cut to 4, so yen lands on 4 and
  // Agrave on 5.
  Font* font = LoadFontText(
      "<< /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences "
      "[65 /Euro /alpha 70 /uni0416 -1 /Zcaron 300 /ccedilla 257 /dagger 4.7 /yen "
      "/Agrave (x) /eacute] >> >>");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->UnicodeFromCharCode(65), 0x20AC);
  EXPECT_EQ(font->UnicodeFromCharCode(66), 0x3B1);
  EXPECT_EQ(font->UnicodeFromCharCode(70), 0x416);
  EXPECT_EQ(font->UnicodeFromCharCode(255), 0x17D);
  EXPECT_EQ(font->UnicodeFromCharCode(44), 0xE7);
  EXPECT_EQ(font->UnicodeFromCharCode(1), 0x2020);
  EXPECT_EQ(font->UnicodeFromCharCode(4), 0xA5);
  EXPECT_EQ(font->UnicodeFromCharCode(5), 0xC0);
  EXPECT_EQ(font->UnicodeFromCharCode(0), 0xE9);  // an element that is no number: code 0
  EXPECT_EQ(font->UnicodeFromCharCode(0x10000 + 65), 0x20AC);  // codes are one byte
  EXPECT_EQ(GlyphName(font, 65), "Euro");
  EXPECT_EQ(GlyphName(font, 67), "C");  // the base encoding for the rest
  // The reverse lookup finds codes given by Differences, and answers -1, not 0, when no code has
  // the character, since 0 is a valid code.
  EXPECT_EQ(font->CharCodeFromUnicode(0x20AC), 65);
  EXPECT_EQ(font->CharCodeFromUnicode(0x4E00), -1);
}

TEST_F(FontTest, EmbeddedProgramWithItsOwnEncoding) {
  const std::string program = BuiltinProgram(4);
  ASSERT_EQ(program.find(" obj"), std::string::npos);  // the fixture parser looks for these
  Font* font = LoadFontText(
      "<< /Subtype /Type1 /BaseFont /ABCDEF+Foo /FontDescriptor 2 0 R >>",
      "2 0 obj\n<< /Flags 4 /FontFile3 3 0 R >>\nendobj\n" +
          StreamObject(3, "/Subtype /Type1C", program));
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->HasEmbeddedProgram());
  EXPECT_EQ(font->GetSubstFontInfo(), nullptr);
  // The subset tag of six letters and a plus sign is taken off the name.
  EXPECT_EQ(std::string(font->GetBaseFont().c_str()), "Foo");
  // Flags 4 marks the font as symbolic, and no Encoding is given.
  EXPECT_FALSE(font->IsUnicodeCompatible());
  EXPECT_EQ(GlyphName(font, 'A'), "A");
  EXPECT_EQ(font->UnicodeFromCharCode('A'), 'A');
  EXPECT_EQ(GlyphName(font, 0x27), "quoteright");  // the program's standard encoding
  // The dictionary has no Widths, so this is the advance of the embedded face.
  EXPECT_EQ(font->GetCharWidth('A'), 667);
  GlyphBox box;
  font->GetCharBBox('A', box);
  EXPECT_GT(box.top, 600);
  EXPECT_LT(box.left, box.right);
  // Metrics the descriptor left out come from the face.
  EXPECT_NE(font->GetFontBBox().top, 0);
  EXPECT_GT(font->GetAscent(), 0);

  // A name that is only a subset tag keeps it.
  font = LoadFontText("<< /Subtype /Type1 /BaseFont /ABCDEF+ /FontDescriptor 2 0 R >>",
                      "2 0 obj\n<< /FontFile3 3 0 R >>\nendobj\n" +
                          StreamObject(3, "/Subtype /Type1C", program));
  ASSERT_NE(font, nullptr);
  // Taking the tag off here would leave an empty name.
  EXPECT_EQ(std::string(font->GetBaseFont().c_str()), "ABCDEF+");
}

TEST_F(FontTest, EmbeddedProgramWithDifferences) {
  const std::string program = BuiltinProgram(4);
  // The names fall on codes 65 B, 66 .notdef, 67 nosuch and 68 space; then 97 restarts the count
  // for Euro. Each of the first three takes a different path to its glyph.
  Font* font = LoadFontText(
      "<< /Subtype /Type1 /BaseFont /XYZABC+Foo /FontDescriptor 2 0 R /Encoding << "
      "/Differences [65 /B /.notdef /nosuch /space 97 /Euro] >> >>",
      "2 0 obj\n<< /Flags 4 /FontFile3 3 0 R >>\nendobj\n" +
          StreamObject(3, "/Subtype /Type1C", program));
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(font->HasEmbeddedProgram());
  // The program's own encoding has A at this code, so B shows that Differences win.
  EXPECT_EQ(GlyphName(font, 65), "B");
  EXPECT_EQ(font->UnicodeFromCharCode(65), 'B');
  // .notdef is glyph 0, which names cannot reach: Unicode 32 and no glyph.
  EXPECT_EQ(font->GlyphFromCharCode(66), -1);
  EXPECT_EQ(font->UnicodeFromCharCode(66), 32);
  // A name the program lacks falls back to the code in its charmap.
  EXPECT_EQ(GlyphName(font, 67), "C");
  EXPECT_EQ(GlyphName(font, 97), "Euro");
  EXPECT_EQ(font->UnicodeFromCharCode(97), 0x20AC);
  // Without a base encoding the other codes keep the program's own.
  EXPECT_EQ(GlyphName(font, 'z'), "z");
}

TEST_F(FontTest, DamagedOrRefusedProgramsFallBackToBuiltInFaces) {
  // The first 300 bytes of a good program: it begins as a valid font and breaks off, unlike the
  // garbage case, which is wrong from the first byte.
  std::string truncated = BuiltinProgram(4).substr(0, 300);
  std::string garbage(2000, '\x5A');
  // The cases fail at different stages: in the filter, in FreeType, or after it for the bitmap
  // font, which FreeType opens but which has no outlines. The two large lengths would overflow 32
  // bits if added, and the third is negative.
  struct Case {
    const char* name;
    std::string program;
    const char* streamEntries;
    const char* fontFileKey;
    const char* subtype;
  } cases[] = {
      {"truncated CFF", truncated, "/Subtype /Type1C", "FontFile3", "Type1"},
      {"garbage", garbage, "", "FontFile", "Type1"},
      {"garbage TrueType", garbage, "/Length1 2000", "FontFile2", "TrueType"},
      {"bitmap font", kBitmapFont, "", "FontFile2", "TrueType"},
      {"empty", "", "", "FontFile2", "TrueType"},
      {"absurd lengths", ReadFixture("unicode_cmap.ttf").substr(0, 200),
       "/Length1 2147483647 /Length2 2147483647 /Length3 -5", "FontFile2", "TrueType"},
      {"bad filter", garbage, "/Filter /FlateDecode", "FontFile2", "TrueType"},
  };
  for (const Case& c : cases) {
    Font* font = LoadFontText(std::string("<< /Subtype /") + c.subtype +
                                  " /BaseFont /Helvetica /FontDescriptor 2 0 R "
                                  "/Encoding /WinAnsiEncoding >>",
                              std::string("2 0 obj\n<< /Flags 32 /") + c.fontFileKey +
                                  " 3 0 R >>\nendobj\n" +
                                  StreamObject(3, c.streamEntries, c.program));
    ASSERT_NE(font, nullptr) << c.name;
    // The font must still load. What changes is that it no longer counts as embedded, has a face
    // all the same and carries substitution details.
    EXPECT_FALSE(font->HasEmbeddedProgram()) << c.name;
    ASSERT_NE(font->GetFace(), nullptr) << c.name;
    EXPECT_NE(font->GetSubstFontInfo(), nullptr) << c.name;
    // The dictionary's encoding must still be applied to the substitute face: WinAnsi 0x80 is
    // Euro.
    EXPECT_EQ(GlyphName(font, 0x80), "Euro") << c.name;
  }
}

TEST(FreeTypeFaces, BitmapOnlyFacesAreRefused) {
  FT_Library library = NewFreeTypeLibrary();
  ASSERT_NE(library, nullptr);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(kBitmapFont);
  // Leaves out the terminating zero, which is not part of the font data.
  const uint32_t size = sizeof(kBitmapFont) - 1;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Memory_Face(library, bytes, size, 0, &face), 0);  // FreeType reads it
  EXPECT_FALSE(FT_IS_SCALABLE(face));
  // The face is given back before its library, which is still needed for the calls below.
  FT_Done_Face(face);
  // The same bytes that FreeType has just opened are turned down here, so the refusal comes from
  // the test for outlines and not from a parse error.
  EXPECT_EQ(OpenScalableFace(library, bytes, size, 0), nullptr);
  EXPECT_EQ(OpenScalableFace(library, nullptr, 10, 0), nullptr);
  EXPECT_EQ(OpenScalableFace(nullptr, bytes, size, 0), nullptr);
  DoneFreeTypeLibrary(library);
}

TEST_F(FontTest, TrueTypeCharmaps) {
  const std::string symbol = ReadFixture("symbol_cmap.ttf");
  const std::string unicode = ReadFixture("unicode_cmap.ttf");
  // A fixture that cannot be read gives an empty string; stopping here names that cause instead of
  // a later wrong glyph.
  ASSERT_FALSE(symbol.empty());
  // A symbolic font whose (3,0) charmap holds 0xF041 and not 0x41.
  Font* font = LoadFontText("<< /Subtype /TrueType /BaseFont /BoxSymbol /FontDescriptor 2 0 R >>",
                            "2 0 obj\n<< /Flags 4 /FontFile2 3 0 R >>\nendobj\n" +
                                StreamObject(3, "", symbol));
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(font->HasEmbeddedProgram());
  // Code 0x41 is not in the charmap itself; it is found at 0xF000 + 0x41 = 0xF041.
  EXPECT_EQ(GlyphName(font, 0x41), "A");
  EXPECT_EQ(GlyphName(font, 0x42), "B");
  EXPECT_EQ(font->GetCharWidth(0x41), 600);

  // Non-symbolic: names through the (3,1) charmap.
  font = LoadFontText(
      "<< /Subtype /TrueType /BaseFont /BoxUnicode /FontDescriptor 2 0 R "
      "/Encoding /WinAnsiEncoding /FirstChar 65 /LastChar 65 /Widths [610] >>",
      "2 0 obj\n<< /Flags 32 /FontFile2 3 0 R >>\nendobj\n" + StreamObject(3, "", unicode));
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(font->HasEmbeddedProgram());
  EXPECT_TRUE(font->IsUnicodeCompatible());
  // The code goes through its name to a character and then to a glyph: 0x80, Euro, U+20AC.
  EXPECT_EQ(GlyphName(font, 0x80), "Euro");
  EXPECT_EQ(font->UnicodeFromCharCode(0x80), 0x20AC);
  EXPECT_EQ(font->GetCharWidth(0x41), 610);  // the dictionary's width wins
  EXPECT_EQ(font->GetCharWidth(0x42), 700);  // the face's advance fills in
  EXPECT_EQ(font->GlyphFromCharCode(0x43), 0);  // a name the program lacks: glyph 0
  // Neither Encoding nor Differences: no names at all.
  font = LoadFontText("<< /Subtype /TrueType /BaseFont /BoxUnicode /FontDescriptor 2 0 R >>",
                      "2 0 obj\n<< /Flags 32 /FontFile2 3 0 R >>\nendobj\n" +
                          StreamObject(3, "", unicode));
  ASSERT_NE(font, nullptr);
  // The same program as before, so glyph 0 comes from the missing names and not from the charmap,
  // which does hold "A".
  EXPECT_EQ(font->GlyphFromCharCode(0x41), 0);
  EXPECT_EQ(font->UnicodeFromCharCode(0x41), 0);
}

TEST_F(FontTest, SubstitutedTrueTypeFontByName) {
  Font* font = LoadFontText(
      "<< /Subtype /TrueType /BaseFont /Arial,Bold /Encoding /WinAnsiEncoding /FirstChar 32 "
      "/LastChar 34 /Widths [278 333 474] /FontDescriptor << /Flags 32 >> >>");
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(font->HasEmbeddedProgram());
  // A TrueType name is not renamed; the mapper still sees "Bold".
  EXPECT_EQ(std::string(font->GetBaseFont().c_str()), "Arial,Bold");
  // The bold weight can only come from the name, since the descriptor gives nothing but Flags.
  ASSERT_NE(font->GetSubstFontInfo(), nullptr);
  EXPECT_EQ(font->GetSubstFontInfo()->weight, 700);
  EXPECT_EQ(GlyphName(font, '!'), "exclam");
  EXPECT_EQ(GlyphName(font, 0x80), "Euro");
  // Widths start at code 32, so "!" at 33 takes the second entry, 333, and the quotation mark at
  // 34 the third, 474.
  EXPECT_EQ(font->GetCharWidth('!'), 333);
  // The substitute's box is squeezed to the dictionary's width.
  GlyphBox box;
  font->GetCharBBox('"', box);
  EXPECT_LE(box.right, 474);
}

TEST_F(FontTest, AllCapDrawsLowerCaseWithCapitals) {
  // Flags 65568 is 65536 + 32, the all-capitals bit together with the nonsymbolic one.
  Font* font = LoadFontText(
      "<< /Subtype /Type1 /BaseFont /Foo /FirstChar 65 /LastChar 65 /Widths [640] "
      "/FontDescriptor << /Flags 65568 >> >>");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GlyphName(font, 'a'), "A");
  // "a" lies outside Widths, which covers code 65 alone, yet it takes the 640 of "A", so width and
  // shape stay together.
  EXPECT_EQ(font->GetCharWidth('a'), 640);
  GlyphBox upper;
  GlyphBox lower;
  font->GetCharBBox('A', upper);
  font->GetCharBBox('a', lower);
  EXPECT_EQ(upper.top, lower.top);
}

TEST_F(FontTest, StringsAreOneBytePerCode) {
  Font* font = LoadFontText("<< /Subtype /Type1 /BaseFont /Helvetica >>");
  ASSERT_NE(font, nullptr);
  const ByteString text("Hi!", 3);
  int32_t offset = 0;
  // The offset is advanced by the call, so a caller can step through a string by calling it
  // repeatedly.
  EXPECT_EQ(font->GetNextChar(text, offset), static_cast<uint32_t>('H'));
  EXPECT_EQ(offset, 1);
  EXPECT_EQ(font->CountChar(text), 3);
  offset = 3;
  EXPECT_EQ(font->GetNextChar(text, offset), 0u);  // past the end reads nothing
  ByteString out;
  // The return value is the number of bytes added. Only the low byte of the code is written: 0x141
  // becomes 0x41, "A".
  EXPECT_EQ(font->AppendChar(out, 0x141), 1);
  EXPECT_EQ(out, "A");
  EXPECT_EQ(font->GetCharSize('A'), 1);
}

TEST_F(FontTest, NoDictionaryDoesNotLoad) {
  // Made directly, because CreateFont already answers null for a missing dictionary and Load would
  // never be reached.
  Type1Font font(nullptr, nullptr);
  EXPECT_FALSE(font.Load());
}

}  // namespace
}  // namespace vz
