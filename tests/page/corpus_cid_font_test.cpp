// The CID fonts of the corpus's CJK and vertical-writing files, and of a
// reportlab file with the collections the corpus lacks: each gives the CMap,
// collection, writing mode, program and vertical metrics its dictionaries and
// pdffonts say, and sample codes give the CIDs of the published CMaps, the
// widths of the W arrays, the Unicode values of the text pdftotext reads and,
// for Japan1 vertical forms, a vertical transform.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/objects/pdf_dictionary.h"
#include "engine/page/cid_font.h"
#include "engine/page/cmap_packs.h"
#include "engine/page/font_factory.h"
#include "engine/page/gdi_font_provider.h"
#include "tests/core/parser/parser_test_support.h"
#include "tests/page/document_test_support.h"
#include "tests/support/corpus_manifest.h"

namespace vz_test {
namespace {

using vz::CIDCharset;

struct Sample {
  uint32_t code;
  uint16_t cid;
  int32_t width;
  uint16_t unicode;
  bool verticalForm = false;
};

// Files under the test data folder rather than the corpus.
constexpr const char kFixture[] = "page/cjk/";

struct Expected {
  const char* file;
  uint32_t object;  // the Type 0 font, as pdffonts numbers it
  const char* cmap;
  CIDCharset charset;
  bool vertical;
  bool embedded;
  int16_t vertOriginY;
  int16_t vertAdvance;
  std::vector<Sample> samples;
};

const CIDCharset kGB = CIDCharset::GB1;
const CIDCharset kCNS = CIDCharset::CNS1;
const CIDCharset kJapan = CIDCharset::Japan1;
const CIDCharset kKorea = CIDCharset::Korea1;

const Expected kFonts[] = {
    // Made by reportlab (tests/data/page/cjk/make_reportlab_cjk.py): the four
    // collections over their UCS-2 CMaps, and vertical forms of UniJIS-UCS2-V.
    {"page/cjk/reportlab_cjk.pdf", 3, "UniJIS-UCS2-H", kJapan, false, false, 880, -1000,
     {{0x41, 34, 722, 0x41}, {0x31, 18, 500, 0x31}, {0x3002, 635, 1000, 0x3002}}},
    {"page/cjk/reportlab_cjk.pdf", 4, "UniGB-UCS2-H", kGB, false, false, 880, -1000,
     {{0x41, 34, 684, 0x41}, {0x31, 18, 462, 0x31}}},
    {"page/cjk/reportlab_cjk.pdf", 5, "UniCNS-UCS2-H", kCNS, false, false, 880, -1000,
     {{0x41, 34, 677, 0x41}, {0x31, 18, 500, 0x31}}},
    {"page/cjk/reportlab_cjk.pdf", 6, "UniKS-UCS2-H", kKorea, false, false, 880, -1000,
     {{0x41, 34, 791, 0x41}, {0x2E, 15, 291, 0x2E}, {0x31, 18, 625, 0x31}}},
    {"page/cjk/reportlab_cjk.pdf", 7, "UniJIS-UCS2-V", kJapan, true, false, 880, -1000,
     {{0x3001, 7887, 1000, 0x3001, true}, {0x300C, 7911, 1000, 0x300C, true},
      {0x30FC, 7891, 1000, 0x30FC, true}, {0x30C6, 962, 1000, 0x30C6}}},
    // Made by TCPDF: predefined UTF-16 CMaps of fonts without a program.
    {"generated/tcpdf-driver/tcpdf-cjk-cid0cs.pdf", 4, "UniGB-UCS2-H", kGB, false, false, 880, -1000,
     {{0x661F, 3986, 1000, 0x661F}, {0x31, 18, 556, 0x31}}},  // 星, and '1' in W's 17-26
    {"generated/tcpdf-examples/example_038.pdf", 6, "UniJIS-UCS2-H", kJapan, false, false, 880, -1000,
     {{0x3053, 860, 1000, 0x3053}, {0x41, 34, 667, 0x41}}},  // こ, and 'A' in W's 32 [...]
    // Vertical writing, Identity and JIS CMaps over the Japan1 collection.
    {"pdf-association/pdf-differences/VerticalText.pdf", 5, "Identity-V", kJapan, true, false, 880, -1600,
     {{0x094E, 2382, 1000, 0x7E26}, {0x1EE7, 7911, 1000, 0x300C, true}}},  // 縦, the vertical 「
    {"pdfminer-six/jo.pdf", 9, "Identity-V", kJapan, true, false, 880, -1000,
     {{0x0982, 2434, 1000, 0x5E8F}, {0x0279, 633, 1000, 0x3000}}},  // 序, the ideographic space
    {"pdfminer-six/simple3.pdf", 8, "V", kJapan, true, false, 880, -1000,
     {{0x2422, 843, 1000, 0x3042}, {0x2424, 845, 1000, 0x3044}}},  // あ い
    {"debian/ipadic-common/ipadic-ja.pdf", 13, "H", kJapan, false, false, 880, -1000,
     {{0x2566, 994, 1000, 0x30E6}, {0x213C, 660, 1000, 0x30FC}}},  // ユ ー
    {"debian/ipadic-common/ipadic-ja.pdf", 16, "H", kJapan, false, false, 880, -1000, {}},
    {"verapdf-corpus/verapdf-6-2-11-4-1-t01-fail-d.pdf", 14, "Identity-H", kJapan, false, false, 880, -1000,
     {{0x29, 41, 764, 0x48}, {0x46, 70, 523, 0x65}, {0x47, 71, 1000, 0x66}}},
    // Embedded CFF programs of the Japan1 collection.
    {"debian/r-cran-rcmdr/Getting-Started-with-the-Rcmdr-ja.pdf", 10, "Identity-H", kJapan, false, true, 880,
     -1000, {{843, 843, 1000, 0x3042}}},
    {"verapdf-corpus/verapdf-6-2-11-3-1-t01-pass-c.pdf", 19, "Identity-V", kJapan, true, true, 880, -1000,
     {{0x29, 41, 708, 0x48}, {0x46, 70, 551, 0x65}}},
    // A predefined name that no CMap has: codes are their own CIDs, with no Unicode.
    {"verapdf-corpus/verapdf-6-2-11-3-3-t01-fail-a.pdf", 19, "Adobe-Korea1-2", CIDCharset::Korea1, false, true,
     880, -1000, {{0x29, 41, 708, 0}}},
    // An Identity collection: nothing gives Unicode values (the font's ToUnicode is not read).
    {"debian/debian-history/project-history.ko.pdf", 10, "Identity-H", CIDCharset::None, false, true, 880,
     -1000, {{0x10, 0x10, 1000, 0}}},
};

class CorpusCidFontTest : public PageModuleTest {
 protected:
  void SetUp() override {
    PageModuleTest::SetUp();
    // As the engine starts: fonts without a program draw through the system's fonts.
    vz::RegisterGdiFontProvider();
    vz::RegisterGB1CMapPack();
    vz::RegisterCNS1CMapPack();
    vz::RegisterJapan1CMapPack();
    vz::RegisterKorea1CMapPack();
  }
};

TEST_F(CorpusCidFontTest, FontsGiveTheirCMapsCollectionsMetricsAndUnicode) {
  for (const Expected& e : kFonts) {
    SCOPED_TRACE(std::string(e.file) + " font " + std::to_string(e.object));
    const std::string file(e.file);
    const std::string path = file.rfind(kFixture, 0) == 0 ? std::string(VZ_TEST_DATA_DIR) + "/" + file
                                                          : CorpusDir() + "/" + file;
    vz::testing_support::LoadedPdf pdf(vz::testing_support::ReadFileBytes(path));
    ASSERT_NE(pdf.doc(), nullptr);
    vz::PdfObject* object = pdf.doc()->GetIndirectObject(e.object);
    ASSERT_NE(object, nullptr);
    std::unique_ptr<vz::Font, vz::EngineDeleter> font(vz::CreateFont(pdf.doc(), object->GetDict()));
    ASSERT_TRUE(font && font->Load());
    ASSERT_EQ(font->GetFontType(), vz::FontType::CIDFont);
    const vz::CIDFont* cid = static_cast<const vz::CIDFont*>(font.get());
    ASSERT_NE(cid->GetCMap(), nullptr);
    EXPECT_STREQ(cid->GetCMap()->GetName().c_str(), e.cmap);
    EXPECT_EQ(cid->GetCharset(), e.charset);
    EXPECT_EQ(cid->IsVertWriting(), e.vertical);
    EXPECT_EQ(font->HasEmbeddedProgram(), e.embedded);
    int16_t x = 0, y = 0;
    cid->GetVertOrigin(0, x, y);
    EXPECT_EQ(x, cid->GetDefaultWidth() / 2);
    EXPECT_EQ(y, e.vertOriginY);
    EXPECT_EQ(cid->GetVertAdvance(), e.vertAdvance);
    for (const Sample& s : e.samples) {
      SCOPED_TRACE(s.code);
      EXPECT_EQ(cid->CIDFromCharCode(s.code), s.cid);
      EXPECT_EQ(font->GetCharWidth(s.code), s.width);
      EXPECT_EQ(font->UnicodeFromCharCode(s.code), s.unicode);
      EXPECT_EQ(cid->GetJapan1VerticalTransform(s.cid) != nullptr, s.verticalForm);
      // CFF programs draw by CID; fonts without one draw their character.
      if (e.embedded && cid->IsCIDFontType0()) {
        EXPECT_EQ(font->GlyphFromCharCode(s.code), s.cid);
      } else if (!e.embedded && s.unicode) {
        EXPECT_EQ(font->GlyphFromCharCode(s.code), s.unicode);
      }
    }
  }
}

}  // namespace
}  // namespace vz_test
