// Damaged and hostile files found by fuzzing the opening path: each loads or
// fails cleanly, leaks nothing (the sanitizer build checks) and stays quick.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/stream_access.h"
#include "engine/core/parser/bookmarks.h"
#include "engine/core/parser/object_stream_index.h"
#include "engine/page/page.h"
#include "tests/core/parser/parser_test_support.h"

namespace vz {
namespace {

using testing_support::LoadedPdf;
using testing_support::PdfWriter;

TEST(HostileFilesTest, RebuildThroughCrossReferenceStreamKeepsNoStaleObjectStreams) {
  // The page tree sits in an object stream that does not decode, so the
  // catalogue is unusable and the file is rebuilt; without a trailer the
  // rebuild reads the cross-reference stream again. The object stream cached
  // during the first attempt must be freed, not forgotten.
  PdfWriter w;
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.ObjStm(5, {{2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"}}, " /Filter /FlateDecode");
  w.Obj(3, "<< /Type /Page /Parent 2 0 R >>");
  const size_t xref = w.XRefStream(6, "/Root 1 0 R");
  w.StartXRef(xref);
  LoadedPdf pdf(w.Text());
  EXPECT_TRUE(pdf.parser.IsRebuilt());
  EXPECT_EQ(pdf.result, kLoadOk);
  EXPECT_EQ(pdf.Pages(), 0);
}

TEST(HostileFilesTest, BrokenObjectReferredToManyTimesIsParsedOnce) {
  // Thousands of kids refer to one object that never ends: its parse reads to
  // the end of the file, which must not happen once per reference.
  PdfWriter w;
  std::string kids = "3 0 R";
  for (int i = 0; i < 20000; ++i) kids += " 4 0 R";
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.Obj(2, "<< /Type /Pages /Count 0 /Kids [" + kids + "] >>");
  w.Obj(3, "<< /Type /Page /Parent 2 0 R >>");
  const size_t broken = w.Size() + 20000;
  w.Raw("xref\n0 5\n0000000000 65535 f \n");
  for (int n = 1; n <= 4; ++n) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", n == 4 ? broken : w.Offset(n));
    w.Raw(line);
  }
  const size_t xref = w.Text().rfind("xref");
  w.Raw("trailer\n<< /Size 5 /Root 1 0 R >>\n");
  w.Raw(std::string(broken - w.Size(), ' '));
  std::string names;
  for (int i = 0; i < 30000; ++i) names += "/k ";
  w.Raw("4 0 obj\n<< " + names + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");

  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_FALSE(pdf.parser.IsRebuilt());
  EXPECT_EQ(pdf.Pages(), 1);
  EXPECT_NE(pdf.doc()->GetPageDict(0), nullptr);
  EXPECT_EQ(pdf.doc()->GetPageDict(1), nullptr);
  EXPECT_EQ(pdf.doc()->GetIndirectObject(4), nullptr);
}

std::string Str(const ByteString& s) { return std::string(s.c_str(), s.GetLength()); }

std::string ObjText(const LoadedPdf& pdf, uint32_t num) {
  PdfObject* object = pdf.doc() ? pdf.doc()->GetIndirectObject(num) : nullptr;
  return object ? Str(object->GetString()) : "<none>";
}

std::string Be(uint32_t value, int width) {
  std::string out;
  for (int i = width - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

TEST(HostileFilesTest, ObjectStreamPairsInAnyOrder) {
  // Pairs out of order, a number named twice (the first pair wins), and a
  // number the table puts in the stream that no pair names.
  PdfWriter w;
  testing_support::WriteSimplePages(w, 1);
  w.ObjStm(20, {{12, "(twelve)"}, {10, "(ten)"}, {11, "(eleven)"}, {10, "(second ten)"}});
  w.ObjStm(21, {{13, "(thirteen)"}});
  const size_t xref = w.XRefStream(30, "/Root 1 0 R");
  w.StartXRef(xref);
  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_EQ(ObjText(pdf, 11), "eleven");
  EXPECT_EQ(ObjText(pdf, 10), "ten");
  EXPECT_EQ(ObjText(pdf, 12), "twelve");
  EXPECT_EQ(ObjText(pdf, 13), "thirteen");

  // Many objects in one stream, asked for from the last to the first.
  PdfWriter big;
  testing_support::WriteSimplePages(big, 1);
  std::vector<std::pair<int, std::string>> objects;
  const int kObjects = 20000;
  for (int i = 0; i < kObjects; ++i) objects.push_back({100 + i, "(" + std::to_string(i) + ")"});
  big.ObjStm(20, objects);
  const size_t bigXref = big.XRefStream(30, "/Root 1 0 R");
  big.StartXRef(bigXref);
  LoadedPdf many(big.Text());
  ASSERT_EQ(many.result, kLoadOk);
  for (int i = kObjects - 1; i >= 0; --i)
    ASSERT_EQ(ObjText(many, static_cast<uint32_t>(100 + i)), std::to_string(i));
}

TEST(HostileFilesTest, ObjectStreamWithMorePairsThanTheIndexHolds) {
  // Pairs beyond the indexed ones are still read: object 40 is named only by
  // the last pair.
  PdfWriter w;
  testing_support::WriteSimplePages(w, 1);
  const int32_t pairs = parser_internal::ObjectStreamIndex::kMaxPairs + 1;
  std::string data;
  data.reserve(static_cast<size_t>(pairs) * 4 + 16);
  for (int32_t i = 1; i < pairs; ++i) data += "1 0 ";
  data += "40 0 ";
  const size_t first = data.size();
  data += "(forty)";
  w.Obj(20, "<< /Type /ObjStm /N " + std::to_string(pairs) + " /First " + std::to_string(first) +
                " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
  std::string table = Be(0, 1) + Be(0, 4) + Be(0, 2);
  for (int n = 1; n <= 3; ++n) table += Be(1, 1) + Be(static_cast<uint32_t>(w.Offset(n)), 4) + Be(0, 2);
  for (int n = 4; n < 40; ++n)
    table += n == 20 ? Be(1, 1) + Be(static_cast<uint32_t>(w.Offset(20)), 4) + Be(0, 2)
                     : Be(0, 1) + Be(0, 4) + Be(0, 2);
  table += Be(2, 1) + Be(20, 4) + Be(0, 2);
  const size_t xref = w.Size();
  w.Raw("41 0 obj\n<< /Type /XRef /W [1 4 2] /Size 41 /Root 1 0 R /Length " +
        std::to_string(table.size()) + " >>\nstream\n" + table + "\nendstream\nendobj\n");
  w.StartXRef(xref);
  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_EQ(ObjText(pdf, 40), "forty");
}

TEST(HostileFilesTest, CrossReferenceStreamNamedByManySections) {
  // Three thousand update sections all name one large cross-reference stream
  // (XRefStm); it is read once, not once per section.
  PdfWriter w;
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.ObjStm(5, {{2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"}, {3, "<< /Type /Page /Parent 2 0 R >>"}});
  std::string entries = Be(0, 1) + Be(0, 4) + Be(0, 1) + Be(1, 1) + Be(static_cast<uint32_t>(w.Offset(1)), 4) +
                        Be(0, 1) + Be(2, 1) + Be(5, 4) + Be(0, 1) + Be(2, 1) + Be(5, 4) + Be(1, 1) +
                        Be(0, 1) + Be(0, 4) + Be(0, 1) + Be(1, 1) +
                        Be(static_cast<uint32_t>(w.Offset(5)), 4) + Be(0, 1);
  const int kFree = 200000;
  for (int i = 0; i < kFree; ++i) entries += std::string(6, '\0');
  const size_t stream = w.Size();
  w.Raw("6 0 obj\n<< /Type /XRef /W [1 4 1] /Size 6 /Index [0 6 100 " + std::to_string(kFree) +
        "] /Length " + std::to_string(entries.size()) + " >>\nstream\n" + entries +
        "\nendstream\nendobj\n");
  size_t prev = 0;
  const std::string stm = " /XRefStm " + std::to_string(stream);
  for (int i = 0; i < 3000; ++i) {
    const size_t at = w.Size();
    w.Raw("xref\n0 0\ntrailer\n<< /Size 6" + stm +
          (prev ? " /Prev " + std::to_string(prev) : std::string()) + " >>\n");
    prev = at;
  }
  const size_t xref = w.XRefTable({1});
  w.Trailer("<< /Size 6 /Root 1 0 R /Prev " + std::to_string(prev) + stm + " >>", xref);
  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_FALSE(pdf.parser.IsRebuilt());
  EXPECT_EQ(pdf.parser.GetObjectType(2), kXRefCompressed);
  EXPECT_EQ(pdf.Pages(), 1);
  EXPECT_NE(pdf.doc()->GetPageDict(0), nullptr);
}

}  // namespace
}  // namespace vz
