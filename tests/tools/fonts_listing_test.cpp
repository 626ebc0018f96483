// pdfprobe --fonts over the corpus: the type and embedded flag that pdffonts
// gives, widths as the font dictionaries give them, and the glyph names of the
// Differences in embedded subsets.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/font.h"
#include "engine/page/font_factory.h"
#include "engine/page/page_module.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/pdf_fixture.h"
#include "tests/tools/probe_test_support.h"

namespace {

using vz_test::HaveTool;
using vz_test::Quote;
using vz_test::RunCommand;

// What one "code" line says of a character code. unicode stays as printed: "U+0041", or "-" in
// place of a value.
struct CodeLine {
  int glyph = 0;
  int width = 0;
  std::string unicode;
};

// One "font" line with the "code" lines that follow it, keyed by character code. embedded is the
// printed flag, 0 or 1.
struct FontLine {
  std::string type;
  std::string baseFont;
  int embedded = 0;
  std::map<int, CodeLine> codes;
};

// pdfprobe's font lines by object number, or false when it did not load.
bool ProbeFonts(const std::string& path, const std::string& password,
                std::map<int, FontLine>& fonts) {
  int status = -1;
  const std::string output = vz_test::RunProbe(path, password, "--fonts", &status);
  if (status != 0) return false;
  std::istringstream lines(output);
  std::string line;
  // Points into the map at the font whose code lines are being read. A std::map does not move its
  // elements on insertion, so the pointer holds while more fonts are added.
  FontLine* current = nullptr;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "font") {
      int num = 0;
      FontLine font;
      // The fields are split at white space, so a font name has to be printed as one word for the
      // embedded flag to be read in its place.
      EXPECT_TRUE(static_cast<bool>(words >> num >> font.type >> font.baseFont >> font.embedded))
          << line;
      // A repeated number replaces the earlier font together with its codes. Direct fonts are
      // listed as number 0, so just the last of them is kept.
      current = &(fonts[num] = font);
    } else if (kind == "code") {
      int code = 0;
      CodeLine entry;
      EXPECT_TRUE(static_cast<bool>(words >> code >> entry.glyph >> entry.width >> entry.unicode))
          << line;
      if (!current) {
        ADD_FAILURE() << "code line before any font: " << line;
        continue;
      }
      EXPECT_TRUE(code >= 0 && code <= 255) << line;
      EXPECT_TRUE(entry.unicode == "-" || (entry.unicode.size() == 6 && entry.unicode[0] == 'U'))
          << line;
      current->codes[code] = entry;
    }
  }
  return true;
}

// pdffonts' rows by object number: type in the listing's terms and emb.
std::map<int, std::pair<std::string, int>> PdffontsRows(const std::string& path,
                                                        const std::string& password) {
  std::map<int, std::pair<std::string, int>> rows;
  std::string command = "pdffonts ";
  if (!password.empty()) command += "-upw " + Quote(password) + " ";
  std::istringstream lines(RunCommand(command + Quote(path)));
  std::string line;
  // Counted down per line read, so output with fewer than three lines gives no rows.
  int skip = 2;  // the heading and its rule
  while (std::getline(lines, line)) {
    if (skip > 0) {
      --skip;
      continue;
    }
    // The last seven columns: encoding emb sub uni objnum gen (name and type
    // may hold spaces); the type is read from the name column's end.
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    if (words.size() < 7) continue;
    // Counting from the right end is not disturbed by spaces in the name or type. A row "Foo Type
    // 1 WinAnsi yes no no 9 0" has n = 9: words[7] is the object number 9 and words[4] the emb
    // column.
    const size_t n = words.size();
    if (words[n - 1] == "[none]") continue;  // a direct font object
    const int num = std::atoi(words[n - 2].c_str());
    const int emb = words[n - 5] == "yes" ? 1 : 0;
    std::string type = "?";
    // The tests run in a fixed order and a later match overwrites an earlier one. "CID TrueType"
    // first sets TrueType and then CID, so the CID test has to stay last.
    if (line.find(" Type 1") != std::string::npos || line.find(" MMType1") != std::string::npos)
      type = "Type1";
    if (line.find(" TrueType") != std::string::npos) type = "TrueType";
    if (line.find(" Type 3") != std::string::npos) type = "Type3";
    if (line.find(" CID ") != std::string::npos) type = "CID";
    rows[num] = {type, emb};
  }
  return rows;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The file opened in this process, for reading font dictionaries.
class OpenDocument {
 public:
  // bytes_ is declared before parser_, so it is filled first and destroyed last: the buffer handed
  // to the file access outlives the parser. The password is set before loading, which needs it to
  // open an encrypted file.
  OpenDocument(const std::string& path, const std::string& password) : bytes_(ReadBytes(path)) {
    if (!password.empty())
      parser_.SetPassword(vz::ByteString(password.data(), static_cast<int32_t>(password.size())));
    vz::MemoryFileAccess* file = vz::MemoryFileAccess::Create(
        reinterpret_cast<const uint8_t*>(bytes_.data()), static_cast<uint32_t>(bytes_.size()));
    if (file && parser_.LoadDocument(file) == vz::kLoadOk) document_ = parser_.GetDocument();
  }
  // Null when the file did not load. The document comes from parser_, so use it only while this
  // object lives.
  vz::Document* Get() const { return document_; }

 private:
  std::string bytes_;
  vz::DocumentParser parser_;
  vz::Document* document_ = nullptr;
};

// Widths of the listing against the dictionary's Widths (entries above 0).
void ExpectDictionaryWidths(vz::PdfDictionary* dict, const FontLine& font) {
  vz::PdfArray* widths = dict->GetArray("Widths");
  if (!widths) return;
  const int first = dict->GetInteger("FirstChar");
  for (const auto& [code, entry] : font.codes) {
    // Widths starts at FirstChar: with FirstChar 32, code 65 has entry 33. Codes outside the array
    // have nothing to be compared with.
    const int index = code - first;
    if (index < 0 || index >= widths->GetCount()) continue;
    const int width = widths->GetInteger(index);
    if (width <= 0) continue;
    // The listing is held to the low 16 bits of the dictionary's number: a width of 70000 would
    // have to be listed as 4464.
    EXPECT_EQ(entry.width, width & 0xFFFF) << "code " << code;
  }
}

// In an embedded program, each Differences code whose name the program has
// draws the glyph of that name.
void ExpectDifferencesGlyphs(vz::Document* document, vz::PdfDictionary* dict,
                             const FontLine& font, int* checked) {
  vz::PdfDictionary* encoding = dict->GetDict("Encoding");
  vz::PdfArray* differences = encoding ? encoding->GetArray("Differences") : nullptr;
  if (!differences || !font.embedded) return;
  // The font is loaded a second time in this process, because its face is needed to turn the
  // listed glyph indices back into names.
  std::unique_ptr<vz::Font, vz::EngineDeleter> loaded(vz::CreateFont(document, dict));
  if (!loaded || !loaded->Load() || !loaded->GetFace()) return;
  FT_Face face = loaded->GetFace();
  if (!FT_HAS_GLYPH_NAMES(face)) return;
  int code = 0;
  for (int32_t i = 0; i < differences->GetCount(); ++i) {
    vz::PdfObject* element = differences->GetElementValue(i);
    if (!element) continue;
    // A number sets the code for the next name, and each name moves it on by one: [65 /a /b 200
    // /c] gives 65 to a, 66 to b and 200 to c.
    if (!element->IsName()) {
      code = element->GetInteger() & 0xFF;
      continue;
    }
    const vz::ByteString name = element->GetString();
    const int at = code;
    // Moved on before the checks below, so that a name that is skipped still uses up its code.
    // After 255 it wraps to 0.
    code = (code + 1) & 0xFF;
    // FreeType gives index 0 for a name the face does not have; such a code has no glyph to
    // expect.
    if (name == ".notdef" || FT_Get_Name_Index(face, const_cast<char*>(name.c_str())) == 0)
      continue;
    auto line = font.codes.find(at);
    if (line == font.codes.end()) continue;  // outside FirstChar to LastChar
    char actual[64] = {};
    // The probe's glyph index is compared by name, so the check does not depend on which index
    // this process would choose.
    FT_Get_Glyph_Name(face, static_cast<FT_UInt>(line->second.glyph), actual, sizeof(actual));
    EXPECT_EQ(std::string(actual), std::string(name.c_str())) << "code " << at;
    ++*checked;
  }
}

// The engine is set up in this process as well as in pdfprobe, since the test reads the
// dictionaries and loads fonts itself. The module manager comes first, then the page module.
class FontsListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("pdffonts")) GTEST_SKIP() << "pdffonts is missing";
    vz::CreateModuleManager();
    ASSERT_TRUE(vz::CreatePageModule());
  }
  void TearDown() override { vz::DestroyModuleManager(vz::GetModuleManager()); }
};

TEST_F(FontsListingTest, CorpusFontsMatchPdffontsAndTheirDictionaries) {
  int fontsCompared = 0;
  int widthsFonts = 0;
  int differencesChecked = 0;
  for (const vz_test::CorpusFile& file : vz_test::ReadCorpusManifest()) {
    if (file.encryption == "aes-256") continue;  // refused here as unsupported
    SCOPED_TRACE(file.name);
    std::map<int, FontLine> fonts;
    if (!ProbeFonts(file.path, file.userPassword, fonts)) {
      // A file that the probe cannot open is accepted only if the manifest marks it as damaged or
      // gives it a negative page count.
      EXPECT_TRUE(file.damaged || file.pages < 0) << "pdfprobe did not open it";
      continue;
    }
    // The check goes one way: each font pdffonts reports must be in the listing, while the listing
    // may hold more.
    for (const auto& [num, row] : PdffontsRows(file.path, file.userPassword)) {
      auto found = fonts.find(num);
      ASSERT_NE(found, fonts.end()) << "font " << num << " not listed";
      EXPECT_EQ(found->second.type, row.first) << "font " << num;
      // A damaged program is refused and the font drawn with a built-in face.
      if (!(file.damaged && row.second == 1 && found->second.embedded == 0)) {
        EXPECT_EQ(found->second.embedded, row.second) << "font " << num;
      }
      ++fontsCompared;
    }
    OpenDocument document(file.path, file.userPassword);
    if (!document.Get()) continue;
    for (const auto& [num, font] : fonts) {
      // Number 0 stands for direct fonts, which cannot be fetched by object number; a font without
      // code lines has no widths or glyphs to compare.
      if (num == 0 || font.codes.empty()) continue;
      SCOPED_TRACE("font " + std::to_string(num));
      vz::PdfObject* object = document.Get()->GetIndirectObject(static_cast<uint32_t>(num));
      vz::PdfDictionary* dict = object ? object->GetDict() : nullptr;
      ASSERT_NE(dict, nullptr);
      ExpectDictionaryWidths(dict, font);
      if (dict->GetArray("Widths")) ++widthsFonts;
      if (font.type == "Type1")
        ExpectDifferencesGlyphs(document.Get(), dict, font, &differencesChecked);
    }
  }
  // The helpers return quietly where a font has nothing to check, so these floors make sure that
  // enough was really compared.
  EXPECT_GT(fontsCompared, 300);
  EXPECT_GT(widthsFonts, 100);
  EXPECT_GT(differencesChecked, 1000);
}

}  // namespace

namespace {

// A file of the given objects, numbered from 1 (object 1 the catalogue).
std::string MakeFileOfObjects(const std::vector<std::string>& bodies) {
  std::string text = "%PDF-1.4\n";
  std::string table;
  for (size_t i = 0; i < bodies.size(); ++i) {
    char line[24];
    // The offset is the text's length before the object is added: the first object is at 9, after
    // the header line. Each entry is exactly 20 bytes, as the cross-reference table requires, so
    // the space before the newline has to stay.
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", text.size());
    table += line;
    text += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const size_t xref = text.size();
  // The count takes in the free entry 0, so 11 objects give 12, here and in Size.
  text += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n" + table;
  text += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) +
          " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return text;
}

// The exact lines: inherited resources, a form's, an annotation's, a Type 3
// font's own; each font once, in object-number order, direct fonts first.
TEST(FontsListingLines, ResourcesOfPagesFormsAnnotationsAndType3Fonts) {
  // Fonts 9 and 7 and the direct one are inherited from the page tree node, 8 comes from the form,
  // 10 from the annotation's appearance and 11 from the Type 3 font's resources.
  const std::string path = vz_test::WriteTempFile(
      "fonts_listing_lines.pdf",
      MakeFileOfObjects({
          "<< /Type /Catalog /Pages 2 0 R >>",
          "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /Font << /F1 9 0 R /F7 7 0 R "
          "/F0 << /Type /Font /Subtype /Type1 /BaseFont /Courier /FirstChar 32 /LastChar 32 "
          "/Widths [600] >> >> /XObject << /X 5 0 R >> >> >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] >>",
          "<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /AP << /N 6 0 R >> >>",
          "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /Font << /F 8 0 R >> "
          ">> /Length 0 >>\nstream\n\nendstream",
          "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /Font << /F 10 0 R >> "
          ">> /Length 0 >>\nstream\n\nendstream",
          "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
          "/CharProcs << >> /Encoding << /Differences [65 /a] >> /FirstChar 65 /LastChar 65 "
          "/Widths [1] /Resources << /Font << /G 11 0 R >> >> >>",
          "<< /Type /Font /Subtype /Type0 /BaseFont /Foo-Identity-H /Encoding /Identity-H "
          "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Foo >>] >>",
          "<< /Type /Font /Subtype /Type1 /BaseFont /Arial,Bold /FirstChar 65 /LastChar 66 "
          "/Widths [700 0] /Encoding /WinAnsiEncoding >>",
          "<< /Type /Font /Subtype /TrueType /BaseFont /My#20Font /FirstChar 200 /LastChar 300 "
          "/Widths [] >>",
          "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats /FirstChar 33 /LastChar 33 >>",
      }));
  int status = -1;
  const std::string output = vz_test::RunProbe(path, "", "--fonts", &status);
  ASSERT_EQ(status, 0);
  // Glyph indices are the built-in programs' own: read them from the lines.
  std::istringstream lines(output);
  std::vector<std::string> kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("font ", 0) == 0 || line.rfind("code ", 0) == 0) {
      std::istringstream words(line);
      std::string kind, a, glyph, rest;
      // The third word is the glyph on a code line but the type on a font line. rest keeps its
      // leading space, so the line is put together again without adding one.
      words >> kind >> a >> glyph;
      std::getline(words, rest);
      if (kind == "code") {
        // The index itself may differ between built-in programs, but 0 would mean a missing glyph.
        // Once checked, it is replaced by G so that the lines can be compared exactly.
        EXPECT_GT(std::atoi(glyph.c_str()), 0) << line;
        glyph = "G";
      }
      kept.push_back(kind + " " + a + " " + glyph + rest);
    }
  }
  // Fonts 7, 8 and 10 are expected without code lines. Font 7 has no BaseFont and shows "-"; font
  // 9 asks for Arial,Bold and is listed under the built-in face's name; the space in font 10's
  // name stays written as #20, which keeps it one word.
  const std::vector<std::string> expected = {
      "font 0 Type1 Courier 0",
      "code 32 G 600 U+0020",
      "font 7 Type3 - 1",
      "font 8 CID Foo-Identity-H 0",
      "font 9 Type1 Helvetica-Bold 0",
      "code 65 G 700 U+0041",
      "code 66 G 667 U+0042",  // the face's advance for a width of 0
      "font 10 TrueType My#20Font 0",
      "font 11 Type1 ZapfDingbats 0",
      "code 33 G 974 U+2701",
  };
  EXPECT_EQ(kept, expected) << output;
}

}  // namespace
