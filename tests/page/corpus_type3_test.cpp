// Every Type 3 font of the corpus loads, and every glyph of it is built.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/objects/pdf_dictionary.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/type3_font.h"
#include "tests/core/parser/parser_test_support.h"
#include "tests/page/document_test_support.h"
#include "tests/support/corpus_manifest.h"

namespace vz_test {
namespace {

// Opens the corpus files whose manifest entry mentions Type 3 fonts, finds the font dictionaries
// among their indirect objects and asks each font for the glyphs of all 256 codes. Fonts come from
// the document's page data, which is why the test runs with the page module installed. A listed
// file must open and yield at least one font and one glyph.
class CorpusType3Test : public PageModuleTest {};

TEST_F(CorpusType3Test, EveryFontLoadsAndBuildsItsGlyphs) {
  int files = 0;
  for (const CorpusFile& file : ReadCorpusManifest()) {
    if (file.fonts.find("Type 3") == std::string::npos) continue;
    SCOPED_TRACE(file.name);
    vz::testing_support::LoadedPdf pdf(vz::testing_support::ReadFileBytes(file.path),
                                       file.userPassword);
    ASSERT_NE(nullptr, pdf.doc());
    ++files;
    int fonts = 0;
    int glyphs = 0;
    for (int32_t n = 1; n <= pdf.parser.GetLastObjNum(); ++n) {
      vz::PdfObject* object = pdf.doc()->GetIndirectObject(static_cast<uint32_t>(n));
      vz::PdfDictionary* dict = object ? object->AsDictionary() : nullptr;
      if (!dict || dict->GetString("Subtype") != "Type3") continue;
      vz::Font* font = vz::GetDocPageData(pdf.doc())->GetFont(pdf.doc(), dict);
      ASSERT_NE(nullptr, font) << "object " << n;
      ASSERT_EQ(vz::FontType::Type3, font->GetFontType());
      ++fonts;
      // The cast rests on the type asserted just above.
      vz::Type3Font* type3 = static_cast<vz::Type3Font*>(font);
      for (uint32_t code = 0; code < 256; ++code) {
        // A null result is no failure, since a Type 3 font need not define every code. A glyph
        // that is returned must hold either content or an image.
        if (vz::Type3Char* glyph = type3->LoadChar(code)) {
          ++glyphs;
          EXPECT_TRUE(glyph->content || glyph->image);
        }
      }
    }
    EXPECT_GT(fonts, 0);
    EXPECT_GT(glyphs, 0);
    std::printf("%s: %d Type 3 fonts, %d glyphs\n", file.name.c_str(), fonts, glyphs);
  }
  // Keeps the test from passing when the manifest is empty or its font column no longer matches.
  EXPECT_GE(files, 5);
}

}  // namespace
}  // namespace vz_test
