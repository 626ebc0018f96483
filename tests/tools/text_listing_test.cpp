// pdfprobe --text: one line per text object in drawing order, forms where they
// are drawn, each code through its font's Unicode mapping as UTF-8.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/pdf_fixture.h"
#include "tests/tools/probe_test_support.h"

namespace {

using vz_test::PdfWriter;

std::string Stream(const std::string& entries, const std::string& data) {
  return "<< /Length " + std::to_string(data.size()) + " " + entries + " >>\nstream\n" + data +
         "\nendstream";
}

TEST(TextListingTest, ListsTextObjectsInDrawingOrderAsUtf8) {
  // Page text, a form drawn between two strings, a code without a Unicode
  // value (0x01 in WinAnsi) and one outside ASCII (0xE9).
  PdfWriter w;
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.Obj(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
  w.Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
           " /Resources << /Font << /F1 5 0 R >> /XObject << /X 6 0 R >> >> >>");
  w.Obj(4, Stream("", "BT /F1 10 Tf (caf\351) Tj ET /X Do BT /F1 10 Tf [(A) -50 (\001B)] TJ ET"));
  w.Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  w.Obj(6, Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]"
                  " /Resources << /Font << /F1 5 0 R >> >>",
                  "BT /F1 8 Tf (in form) Tj ET"));
  const size_t xref = w.XRefTable();
  w.Trailer("<< /Size 7 /Root 1 0 R >>", xref);
  const std::string path = vz_test::WriteTempFile("text_listing.pdf", w.Text());

  int status = -1;
  const std::string out = vz_test::RunProbe(path, "", "--text 1", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "result 0\npages 1\ncaf\xC3\xA9\nin form\nA\xEF\xBF\xBD" "B\n");
  vz_test::RunProbe(path, "", "--text 2", &status);
  EXPECT_EQ(status, 0);  // no such page: said on standard error only
}

// CID fonts without programs in the four CJK collections, and a vertical
// line: the text pdftotext reads, vertical forms as the characters they turn
// (pdftotext gives their presentation forms, ﹁ for 「).
TEST(TextListingTest, CjkCollectionsAndVerticalFormsGiveTheirCharacters) {
  int status = -1;
  const std::string out = vz_test::RunProbe(std::string(VZ_TEST_DATA_DIR) + "/page/cjk/reportlab_cjk.pdf",
                                            "", "--text 1", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "result 0\npages 1\n"
            "こんにちは世界、テスト。 A1.\n"
            "中文测试，你好。 A1.\n"
            "中文測試，你好。 A1.\n"
            "한국어 시험입니다. A1.\n"
            "縦書き「テスト」、ー。\n");
}

}  // namespace
