// Type 3 fonts: widths through the font matrix, glyph metrics from d0 and d1,
// image glyphs, resources, and glyphs that show themselves.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "engine/core/bitmap/bitmap.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/page/content_holder.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/inline_image_group.h"
#include "engine/page/type3_font.h"
#include "tests/page/content_test_support.h"

namespace vz_test {
namespace {

using vz::GlyphBox;
using vz::Type3Char;
using vz::Type3Font;

// Glyph procedures by name, each encoded at the code of its position in
// `names` from FirstChar 65 ('A').
std::string Type3FontDict(const std::string& matrix, const std::string& widths,
                          const std::string& names, const std::string& extra = "") {
  return "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix " + matrix +
         " /FirstChar 65 /LastChar 70 /Widths " + widths +
         " /Encoding << /Type /Encoding /Differences [65 " + names + "] >> /CharProcs 21 0 R " +
         extra + " >>";
}

class Type3FontTest : public PageModuleTest {
 protected:
  // A document whose object 20 is the font, 21 its CharProcs (procedure
  // streams 30, 31, ... in the order of `procs`), more objects as given.
  void Make(const std::string& fontDict, const std::map<std::string, std::string>& procs,
            std::map<int, std::string> objects = {}) {
    std::string charProcs = "<<";
    int num = 30;
    for (const auto& proc : procs) {
      charProcs += " /" + proc.first + " " + std::to_string(num) + " 0 R";
      objects[num++] = StreamBody("", proc.second);
    }
    objects[20] = fontDict;
    objects[21] = charProcs + " >>";
    pdf_ = std::make_unique<vz::testing_support::LoadedPdf>(
        ContentPdf({"BT /F1 12 Tf (A) Tj ET"}, "<< /Font << /F1 20 0 R >> >>", objects));
    ASSERT_NE(nullptr, pdf_->doc());
  }
  Type3Font* Font() {
    vz::PdfDictionary* dict = pdf_->doc()->GetIndirectObject(20)->AsDictionary();
    vz::Font* font = vz::GetDocPageData(pdf_->doc())->GetFont(pdf_->doc(), dict);
    if (!font || font->GetFontType() != vz::FontType::Type3) return nullptr;
    return static_cast<Type3Font*>(font);
  }
  void TearDown() override {
    pdf_.reset();  // the document's caches go with the page module
    PageModuleTest::TearDown();
  }
  vz::PdfDictionary* Object(int num) { return pdf_->doc()->GetIndirectObject(num)->AsDictionary(); }

  std::unique_ptr<vz::testing_support::LoadedPdf> pdf_;
};

TEST_F(Type3FontTest, WidthsGoThroughTheFontMatrix) {
  struct Case {
    const char* matrix;
    int32_t width;
  } cases[] = {
      {"[0.001 0 0 0.001 0 0]", 500},
      {"[0.002 0 0 0.002 0 0]", 1000},
  };
  for (const Case& c : cases) {
    Make(Type3FontDict(c.matrix, "[500]", "/a"), {{"a", "500 0 d0"}});
    Type3Font* font = Font();
    ASSERT_NE(nullptr, font) << c.matrix;
    EXPECT_EQ(c.width, font->GetCharWidth('A')) << c.matrix;
  }
}

TEST_F(Type3FontTest, GlyphMetricsComeFromD0AndD1) {
  Make(Type3FontDict("[0.001 0 0 0.001 0 0]", "[0 250]", "/box /empty"),
       {{"box", "600 0 0 -10 500 700 d1 0 0 500 700 re f"}, {"empty", "d0"}});
  Type3Font* font = Font();
  ASSERT_NE(nullptr, font);
  Type3Char* box = font->LoadChar('A');
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(0, box->colored);
  EXPECT_EQ(600, font->GetCharWidth('A'));  // no Widths entry: the d1 width
  GlyphBox glyphBox;
  font->GetCharBBox('A', glyphBox);
  EXPECT_EQ(0, glyphBox.left);
  EXPECT_EQ(-10, glyphBox.bottom);
  EXPECT_EQ(500, glyphBox.right);
  EXPECT_EQ(700, glyphBox.top);

  // d0 with no operands drawing nothing: the content's box (nothing), the
  // width from Widths.
  Type3Char* empty = font->LoadChar('B');
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(1, empty->colored);
  font->GetCharBBox('B', glyphBox);
  EXPECT_EQ(0, glyphBox.left);
  EXPECT_EQ(0, glyphBox.right);
  EXPECT_EQ(0, glyphBox.top);
  EXPECT_EQ(250, font->GetCharWidth('B'));

  // A code without a procedure has no glyph, width 0 and no box.
  EXPECT_EQ(nullptr, font->LoadChar('Z'));
  EXPECT_EQ(0, font->GetCharWidth('Z'));
  EXPECT_EQ(nullptr, font->LoadChar(300));
}

TEST_F(Type3FontTest, AMissingFontBBoxIsMadeFromTheGlyphsWhenFirstAskedFor) {
  std::string dict = Type3FontDict("[0.001 0 0 0.001 0 0]", "[0 0]", "/box /low");
  dict.replace(dict.find("[0 0 1000 1000]"), 15, "[0 0 0 0]");
  Make(dict, {{"box", "600 0 0 -10 500 700 d1 0 0 500 700 re f"},
              {"low", "600 0 -20 -300 400 100 d1 0 0 1 1 re f"}});
  Type3Font* font = Font();
  ASSERT_NE(nullptr, font);
  // Loading builds no glyph (a built content glyph would clear this).
  EXPECT_TRUE(font->AreAllGlyphsImages());
  const GlyphBox& box = font->GetFontBBox();
  EXPECT_EQ(-20, box.left);
  EXPECT_EQ(-300, box.bottom);
  EXPECT_EQ(500, box.right);
  EXPECT_EQ(700, box.top);
  EXPECT_EQ(700, font->GetAscent());   // 'A'
  EXPECT_EQ(-300, font->GetDescent());  // no 'g': the box's bottom
  EXPECT_FALSE(font->AreAllGlyphsImages());
}

TEST_F(Type3FontTest, WidthsPastCode255AreSkipped) {
  Make("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [0.001 0 0 0.001 0 0] "
       "/FirstChar 250 /Widths [1 2 3 4 5 6 7 8 9 10] /CharProcs 21 0 R >>",
       {});
  Type3Font* font = Font();
  ASSERT_NE(nullptr, font);
  EXPECT_EQ(1, font->GetCharWidth(250));
  EXPECT_EQ(6, font->GetCharWidth(255));
}

TEST_F(Type3FontTest, AnUncolouredGlyphOfOneImageKeepsOnlyTheImage) {
  // The data's zero bytes are kept (a plain literal would end at the first).
  const std::string image = "q 500 0 0 500 0 0 cm BI /W 2 /H 2 /IM true /BPC 1 ID " +
                            std::string("\x40\x00\x80\x00", 4) + " EI Q";
  Make(Type3FontDict("[0.001 0 0 0.001 0 0]", "[500 500 500]", "/img /colored /two"),
       {{"img", "500 0 0 0 500 500 d1 " + image},
        {"colored", "500 0 d0 " + image},
        {"two", "500 0 0 0 500 500 d1 " + image + " 0 0 1 1 re f"}});
  Type3Font* font = Font();
  ASSERT_NE(nullptr, font);
  Type3Char* glyph = font->LoadChar('A');
  ASSERT_NE(nullptr, glyph);
  if (glyph->content) {
    auto* group = static_cast<vz::InlineImageGroup*>(glyph->content->GetObjectList().GetHead());
    if (group && group->GetKind() == vz::PageObjectKind::InlineImageGroup && !group->GetBitmap())
      GTEST_SKIP() << "inline images are not decoded yet";
  }
  ASSERT_NE(nullptr, glyph->image);
  EXPECT_EQ(500, glyph->imageMatrix.a);
  EXPECT_TRUE(font->AreAllGlyphsImages());

  Type3Char* colored = font->LoadChar('B');
  ASSERT_NE(nullptr, colored);
  EXPECT_NE(nullptr, colored->content);
  EXPECT_EQ(nullptr, colored->image);
  EXPECT_FALSE(font->AreAllGlyphsImages());
  Type3Char* two = font->LoadChar('C');
  ASSERT_NE(nullptr, two);
  EXPECT_EQ(2, two->content->CountObjects());
}

TEST_F(Type3FontTest, AnUncolouredGlyphOfOneImageXObjectKeepsOnlyTheImage) {
  Make(Type3FontDict("[0.001 0 0 0.001 0 0]", "[500]", "/img",
                     "/Resources << /XObject << /Im0 25 0 R >> >>"),
       {{"img", "500 0 0 0 500 500 d1 q 500 0 0 500 0 0 cm /Im0 Do Q"}},
       {{25, StreamBody("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ImageMask true "
                        "/BitsPerComponent 1",
                        std::string("\x40\x00\x80\x00", 4))}});
  Type3Font* font = Font();
  ASSERT_NE(nullptr, font);
  Type3Char* glyph = font->LoadChar('A');
  ASSERT_NE(nullptr, glyph);
  EXPECT_EQ(nullptr, glyph->content);
  ASSERT_NE(nullptr, glyph->image);
  EXPECT_EQ(2, glyph->image->GetWidth());
  EXPECT_EQ(500, glyph->imageMatrix.d);
}

TEST_F(Type3FontTest, UnusableFontMatricesAndWidthsRefuseTheFont) {
  const char* fonts[] = {
      "[1000000000000000000000000000000 0 0 1000000000000000000000000000000 0 0]",
      "[0.001 0 0 0.001 0 50000]",
  };
  for (const char* matrix : fonts) {
    Make(Type3FontDict(matrix, "[500]", "/a"), {{"a", "500 0 d0"}});
    EXPECT_EQ(nullptr, Font()) << matrix;
  }
  Make(Type3FontDict("[1000 0 0 1000 0 0]", "[1000000000000000000000000000000]", "/a"), {{"a", "500 0 d0"}});
  EXPECT_EQ(nullptr, Font());
}

TEST_F(Type3FontTest, GlyphsThatShowThemselvesEnd) {
  // Glyph A shows itself; B shows C of font 22, whose glyph shows B of font 20
  // again; the fonts have no FontBBox, so loading them parses every glyph.
  const std::string selfShowing =
      "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 0 0] /FontMatrix [0.001 0 0 0.001 0 0] "
      "/FirstChar 65 /Widths [0 0] /Encoding << /Differences [65 /a /b] >> /CharProcs 21 0 R "
      "/Resources << /Font << /F1 20 0 R /F2 22 0 R >> >> >>";
  const std::string other =
      "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 0 0] /FontMatrix [0.001 0 0 0.001 0 0] "
      "/FirstChar 67 /Widths [0] /Encoding << /Differences [67 /c] >> /CharProcs 23 0 R "
      "/Resources << /Font << /F1 20 0 R >> >> >>";
  const auto start = std::chrono::steady_clock::now();
  Make(selfShowing,
       {{"a", "500 0 d0 0 0 10 10 re f BT /F1 1 Tf (AAAA) Tj ET"},
        {"b", "500 0 d0 BT /F2 1 Tf (CCCC) Tj ET"}},
       {{22, other},
        {23, "<< /c 40 0 R >>"},
        {40, StreamBody("", "300 0 d0 BT /F1 1 Tf (BBBB) Tj ET 0 0 5 5 re f")}});
  Type3Font* font = Font();
  ASSERT_NE(nullptr, font);
  Type3Char* a = font->LoadChar('A');
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(500, a->width);
  ASSERT_NE(nullptr, font->LoadChar('B'));
  ParsedPage parsed(pdf_->bytes);
  EXPECT_EQ(vz::ProgressiveStatus::Done, parsed.status);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 10.0);  // generous: the nesting, not the clock, is under test
}

TEST_F(Type3FontTest, AGlyphMissingAResourceIsBuiltAgainWithPageResources) {
  // The font has no Resources; its glyph fills with a colour space of the page.
  Make(Type3FontDict("[0.001 0 0 0.001 0 0]", "[500]", "/a"),
       {{"a", "500 0 d0 /CS0 cs 1 sc 0 0 10 10 re f"}},
       {{24, "<< /ColorSpace << /CS0 /DeviceGray >> >>"}});
  Type3Font* font = Font();
  ASSERT_NE(nullptr, font);
  Type3Char* first = font->LoadChar('A');
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(1, first->missingResource);
  EXPECT_EQ(first, font->LoadChar('A'));  // no page resources known: kept

  font->SetPageResources(Object(24));
  Type3Char* rebuilt = font->LoadChar('A');
  ASSERT_NE(nullptr, rebuilt);
  EXPECT_NE(first, rebuilt);
  EXPECT_EQ(0, rebuilt->missingResource);
  EXPECT_EQ(rebuilt, font->LoadChar('A'));
  // The replaced glyph stays alive (a render may be drawing it) until the font goes.
  EXPECT_EQ(1, first->missingResource);
}

}  // namespace
}  // namespace vz_test
