// The built-in programs for the standard 14 fonts and the mapper that chooses
// among them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/base/byte_string.h"
#include "engine/data/builtin_font_programs.h"
#include "engine/page/builtin_font_mapper.h"
#include "engine/page/font_encoding.h"
#include "engine/page/font_manager.h"
#include "engine/page/freetype_library.h"
#include "engine/page/glyph_names.h"
#include "engine/page/standard_fonts.h"
#include "engine/page/type1_font.h"
#include "tests/page/font_test_support.h"

namespace vz {
namespace {

using vz_test::FontTest;

// Every one of the 14 slots must open with FreeType straight from its byte array. The test makes
// its own library and closes each face before the library that made it.
TEST(BuiltinPrograms, EveryProgramOpensFromMemoryUnderItsOwnName) {
  FT_Library library = NewFreeTypeLibrary();
  ASSERT_NE(library, nullptr);
  for (int32_t slot = 0; slot < 14; ++slot) {
    const BuiltinFontProgram& program = kBuiltinFontPrograms[slot];
    // A CFF header takes four bytes, so a usable program must be longer than that. The check is
    // fatal, which also guards the read of data[0] that follows.
    ASSERT_GT(program.size, 4u);
    EXPECT_EQ(program.data[0], 1) << "bare CFF, major version 1";
    FT_Face face = OpenScalableFace(library, program.data, program.size, 0);
    ASSERT_NE(face, nullptr) << "slot " << slot;
    EXPECT_TRUE(FT_HAS_GLYPH_NAMES(face));
    const std::string name = FT_Get_Postscript_Name(face);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(name.rfind("Vizezo", 0), 0u) << name;
    EXPECT_EQ(name.find("Liberation"), std::string::npos);
    // PDF glyph widths are in thousandths of an em, so with 1000 units per em the font units and
    // the PDF units are the same.
    EXPECT_EQ(face->units_per_EM, 1000);
    FT_Done_Face(face);
  }
  DoneFreeTypeLibrary(library);
}

// Each standard font without Widths: every code its encodings name has a
// glyph of that name, the standard width and the name's Unicode value.
class StandardFontCoverage : public FontTest {
 protected:
  // Builds a font dictionary with no /Widths, loads it and walks the codes 32 to 255 of the
  // encoding the font settled on. A null encoding leaves /Encoding out, so the font falls back on
  // its built-in one.
  void Check(int32_t index, const char* encoding) {
    const std::string name = StandardFontName(index);
    std::string dict = "<< /Type /Font /Subtype /Type1 /BaseFont /" + name;
    if (encoding) dict += std::string(" /Encoding /") + encoding;
    dict += " >>";
    Font* font = LoadFontText(dict);
    ASSERT_NE(font, nullptr) << name;
    ASSERT_NE(font->GetFace(), nullptr) << name;
    // The loaded font is asked for its encoding instead of trusting the argument. That is how
    // Symbol with WinAnsiEncoding still gets checked against the symbol names.
    const FontEncodingId base = static_cast<SimpleFont*>(font)->GetBaseEncoding();
    for (uint32_t code = 32; code < 256; ++code) {
      const char* glyphName = GetStandardGlyphName(base, code);
      // Codes that the encoding leaves unnamed carry no expectation and are skipped.
      if (!glyphName) continue;
      const std::string where = name + " " + (encoding ? encoding : "built-in") + " code " +
                                std::to_string(code) + " " + glyphName;
      const int32_t glyph = font->GlyphFromCharCode(code);
      // The space is exempt from the glyph check only; its width and its Unicode value are still
      // compared below.
      if (std::strcmp(glyphName, "space") != 0) {
        ASSERT_GT(glyph, 0) << where;
        char actual[64] = {};
        // Reading the name back from the face closes the circle from code to glyph to name, so a
        // wrong but nonzero glyph index is caught as well.
        FT_Get_Glyph_Name(font->GetFace(), static_cast<FT_UInt>(glyph), actual, sizeof(actual));
        EXPECT_STREQ(actual, glyphName) << where;
      }
      int32_t width = 0;
      // The width is compared only when the standard metrics know the name; otherwise there is
      // nothing to hold it against.
      if (GetStandardGlyphWidth(index, glyphName, &width)) {
        EXPECT_EQ(font->GetCharWidth(code), width) << where;
      }
      EXPECT_EQ(font->UnicodeFromCharCode(code), GlyphNameToUnicode(glyphName)) << where;
      // Needed beside the comparison above, which would also hold if both lookups failed with 0.
      EXPECT_NE(font->UnicodeFromCharCode(code), 0) << where;
    }
  }
};

// Slots aside, these indices are the twelve text fonts. Each is loaded three times: with its
// built-in encoding and with the two named ones.
TEST_F(StandardFontCoverage, LatinFontsInTheirEncodings) {
  for (int32_t index = 0; index < 12; ++index) {
    Check(index, nullptr);
    Check(index, "WinAnsiEncoding");
    Check(index, "MacRomanEncoding");
  }
}

TEST_F(StandardFontCoverage, SymbolAndDingbatsInTheirBuiltInEncodings) {
  Check(kStandardSymbol, nullptr);
  Check(kStandardZapfDingbats, nullptr);
  // A named encoding does not replace a symbol set's own.
  Check(kStandardSymbol, "WinAnsiEncoding");
}

// ChooseSlot turns a font name and descriptor flags into a slot and reports the bold and italic
// styles it found. An exact standard name decides by itself. For other names the flags pick the
// family, fixed pitch winning over serif, and the style comes from both name and flags.
TEST(BuiltinFontMapper, ChooseSlot) {
  struct Case {
    const char* name;
    uint32_t flags;
    // In the rows below the families start at 0 (fixed), 4 (sans) and 8 (serif), and the style
    // adds 0 for regular, 1 for bold, 2 for bold italic and 3 for italic. Arial,BoldItalic with
    // the fixed pitch flag gives 0 + 2 = 2. Courier-Oblique-x is no standard name and has no
    // flags, so it gives 4 + 3 = 7. Symbol and ZapfDingbats are 12 and 13 and take no style, even
    // when the flags ask for one.
    int32_t slot;
    bool bold;
    bool italic;
  } cases[] = {
      {"Helvetica-BoldOblique", 0, 6, true, true},
      {"Times-BoldItalic", 0, 10, true, true},
      {"Times-Italic", 0, 11, false, true},
      {"Symbol", kFontFlagForceBold | kFontFlagItalic, 12, false, false},
      {"ZapfDingbats", 0, 13, false, false},
      {"MyFont", kFontFlagNonsymbolic, 4, false, false},
      {"MyFont", kFontFlagFixedPitch | kFontFlagSerif, 0, false, false},
      {"MyFont", kFontFlagSerif, 8, false, false},
      {"MyFont-Bolditalic", 0, 6, true, true},
      {"MyFont", kFontFlagForceBold, 5, true, false},
      {"MyFont", kFontFlagItalic | kFontFlagSerif, 11, false, true},
      {"Arial,Bold", 0, 5, true, false},
      {"Arial,BoldItalic", kFontFlagFixedPitch, 2, true, true},
      {"ABCDEF+Times-Roman", kFontFlagSerif, 8, false, false},
      {"Courier-Oblique-x", 0, 7, false, true},
      {"", 0, 4, false, false},
  };
  for (const Case& c : cases) {
    // Both outputs start out false for each row, so a style found for one row cannot carry over to
    // the next.
    bool bold = false;
    bool italic = false;
    EXPECT_EQ(BuiltinFontMapper::ChooseSlot(ByteString(c.name), c.flags, &bold, &italic), c.slot)
        << c.name;
    EXPECT_EQ(bold, c.bold) << c.name;
    EXPECT_EQ(italic, c.italic) << c.name;
  }
}

class FontManagerTest : public FontTest {};

TEST_F(FontManagerTest, SubstitutesReportStyleAndShareFaces) {
  FontManager* manager = GetFontGlobals()->GetFontManager();
  SubstFontInfo info;
  ByteString name("Helvetica-BoldOblique");
  FT_Face face = manager->FindSubstFont(nullptr, &name, false, 0, 0, 0, &info);
  ASSERT_NE(face, nullptr);
  // The style comes from the name alone here, since the flags passed are 0: bold shows up as
  // weight 700 and oblique as kSubstItalic.
  EXPECT_EQ(info.weight, 700);
  EXPECT_EQ(info.flags, kSubstItalic);
  EXPECT_TRUE(FT_IS_SCALABLE(face));

  // Two fonts that map to slot 5 share one face; 6 and 7 share the italic program
  // but not the face.
  ByteString bold("Helvetica-Bold");
  ByteString arial("Arial,Bold");
  SubstFontInfo first;
  SubstFontInfo second;
  FT_Face a = manager->FindSubstFont(nullptr, &bold, false, 0, 0, 0, &first);
  FT_Face b = manager->FindSubstFont(nullptr, &arial, true, 0, 0, 0, &second);
  ASSERT_NE(a, nullptr);
  // Equal pointers mean one shared face, although the names differ and the third argument does
  // too.
  EXPECT_EQ(a, b);
  EXPECT_EQ(second.weight, 700);
  // Bold is reported through the weight only and sets no flag.
  EXPECT_EQ(second.flags, 0);

  ByteString symbol("Symbol");
  info.flags = 0x7F;  // the whole word is replaced
  ASSERT_NE(manager->FindSubstFont(nullptr, &symbol, false, kFontFlagItalic, 0, 0, &info),
            nullptr);
  // The italic flag passed in is ignored for Symbol, which has no styles, so the result is plain:
  // no flags and weight 400.
  EXPECT_EQ(info.flags, 0);
  EXPECT_EQ(info.weight, 400);
}

// A provider that records the charset question.
class RecordingProvider : public ExternalFontProvider {
 public:
  // Keeps the code page it was asked about and gives a fixed answer, which the font manager has to
  // hand on in SubstFontInfo.
  int32_t GetCharset(const ByteString&, bool, uint32_t, int32_t, int32_t codePage,
                     SubstFontInfo*) override {
    asked = codePage;
    return 134;
  }
  // The rendering overrides return empty results, because the test only looks at the charset
  // question.
  GlyphBox GetGlyphBBox(int32_t, uint16_t, Font*, uint32_t) override { return {}; }
  int32_t RenderChar(int32_t, uint32_t, Font*, uint32_t, const Matrix*, int32_t*, int32_t*,
                     int32_t*, int32_t*, int32_t*, uint8_t**, int32_t*) override {
    return 0;
  }
  PathData* GetGlyphPath(int32_t, uint16_t, Font*, uint32_t) override { return nullptr; }
  // Starts at -1 so that a provider that was never asked can be told from one that was.
  int32_t asked = -1;
};

// Makes the same request twice, before and after a provider is installed. The first gives a
// built-in face; the second gives no face, only the provider's charset.
TEST_F(FontManagerTest, CodePageGoesToTheProviderWhenThereIsOne) {
  FontManager* manager = GetFontGlobals()->GetFontManager();
  ByteString name("SimSun");
  SubstFontInfo info;
  // Without a provider the name rules apply.
  EXPECT_NE(manager->FindSubstFont(nullptr, &name, false, 0, 0, 936, &info), nullptr);
  EXPECT_EQ(info.charset, 0);

  RecordingProvider provider;
  GetModuleManager()->GetPageModule()->SetExternalFontProvider(&provider);
  SubstFontInfo asked;
  EXPECT_EQ(manager->FindSubstFont(nullptr, &name, false, 0, 0, 936, &asked), nullptr);
  EXPECT_EQ(provider.asked, 936);
  EXPECT_EQ(asked.charset, 134);
  EXPECT_EQ(asked.weight, 0);  // left as it was
  // The module holds on to the provider's address, and the provider is a local of this test, so it
  // has to be removed before the test returns.
  GetModuleManager()->GetPageModule()->SetExternalFontProvider(nullptr);
}

// An external mapper is asked first; its null sends the font on to the
// built-in one.
class OneFaceMapper : public FontMapper {
 public:
  // Serves one name and declines the rest with null. Calls are counted before the name is looked
  // at, so declined requests count too.
  FT_Face MapFont(Document*, const ByteString* baseFont, bool, uint32_t, int32_t, int32_t,
                  SubstFontInfo*) override {
    ++calls;
    if (*baseFont != "Mine") return nullptr;
    // The face is opened on first use and then reused. This needs GetFontManager(), so the mapper
    // must have been installed before it is asked for a font.
    if (!face) {
      const BuiltinFontProgram& program = kBuiltinFontPrograms[kSlotSymbol];
      face = GetFontManager()->NewFaceFromMemory(program.data, program.size, 0);
    }
    return face;
  }
  // Owned by whoever uses the mapper: there is no destructor to close it, and the test does so at
  // its end.
  FT_Face face = nullptr;
  int calls = 0;
};

TEST_F(FontManagerTest, ExternalMapperComesFirst) {
  OneFaceMapper mapper;
  FontManager* manager = GetModuleManager()->GetPageModule()->SetExternalFontMapper(&mapper);
  ASSERT_EQ(manager, GetFontGlobals()->GetFontManager());
  // Installing the mapper also tells it which manager it belongs to, and MapFont relies on that to
  // open its face.
  EXPECT_EQ(mapper.GetFontManager(), manager);
  ByteString mine("Mine");
  ByteString other("Helvetica");
  SubstFontInfo info;
  FT_Face face = manager->FindSubstFont(nullptr, &mine, false, 0, 0, 0, &info);
  EXPECT_NE(face, nullptr);
  EXPECT_EQ(face, mapper.face);
  FT_Face builtin = manager->FindSubstFont(nullptr, &other, false, 0, 0, 0, &info);
  EXPECT_NE(builtin, nullptr);
  EXPECT_NE(builtin, face);
  // One call for each request: the mapper was asked about Helvetica too, before the built-in
  // mapper supplied it.
  EXPECT_EQ(mapper.calls, 2);
  // The mapper is detached first, while it is still alive, and only then is its face closed
  // through the manager that opened it.
  GetModuleManager()->GetPageModule()->SetExternalFontMapper(nullptr);
  manager->DoneFace(mapper.face);
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

// The mapper's name index and metrics cache answer as FreeType does.
TEST_F(FontManagerTest, SharedNameIndexAndMetricsMatchFreeType) {
  FontManager* manager = GetFontGlobals()->GetFontManager();
  BuiltinFontMapper* mapper = manager->GetBuiltinMapper();
  ASSERT_NE(mapper, nullptr);
  for (const char* fontName : {"Helvetica", "Times-Italic", "Courier", "Symbol", "ZapfDingbats"}) {
    SCOPED_TRACE(fontName);
    ByteString name(fontName);
    SubstFontInfo info;
    FT_Face face = manager->FindSubstFont(nullptr, &name, false, 0, 0, 0, &info);
    ASSERT_NE(face, nullptr);
    for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
      char glyphName[64] = {};
      FT_Get_Glyph_Name(face, static_cast<FT_UInt>(glyph), glyphName, sizeof(glyphName));
      // The answer is compared with FreeType's own lookup and not with the loop index, so a name
      // that occurred twice in a font would have to resolve to the same glyph as in FreeType.
      EXPECT_EQ(mapper->GetNameIndex(face, glyphName), FT_Get_Name_Index(face, glyphName))
          << glyphName;
      GlyphMetrics cached;
      GlyphMetrics direct;
      ASSERT_TRUE(mapper->GetGlyphMetrics(face, static_cast<uint32_t>(glyph), &cached));
      // Asked a second time on purpose: the repeated answer overwrites the first, so the
      // comparison below is made with a result that has been through the cache.
      ASSERT_TRUE(mapper->GetGlyphMetrics(face, static_cast<uint32_t>(glyph), &cached));
      ASSERT_TRUE(LoadGlyphMetrics(face, static_cast<uint32_t>(glyph), &direct));
      EXPECT_EQ(cached.advance, direct.advance);
      EXPECT_EQ(cached.bearingX, direct.bearingX);
      EXPECT_EQ(cached.height, direct.height);
    }
    EXPECT_EQ(mapper->GetNameIndex(face, "no-such-glyph"), 0u);
    EXPECT_EQ(mapper->GetNameIndex(face, ""), 0u);
    // An unknown name gives 0, as it does in FreeType. This one sorts behind ordinary glyph names,
    // while the first falls among them.
    EXPECT_EQ(mapper->GetNameIndex(face, "zzzzzzzz"), 0u);
    GlyphMetrics metrics;
    // The glyph count is one past the last valid index, so this is the smallest index that must be
    // refused.
    EXPECT_FALSE(mapper->GetGlyphMetrics(face, static_cast<uint32_t>(face->num_glyphs), &metrics));
  }
}

}  // namespace
}  // namespace vz
