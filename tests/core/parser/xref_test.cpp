// Loading: header, "startxref", classic tables with their Prev chains, cross-
// reference streams, hybrids, object streams, the rebuild of damaged files,
// and the load result codes.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "tests/core/parser/parser_test_support.h"

namespace vz {
namespace {

using testing_support::LoadedPdf;
using testing_support::PdfWriter;
using testing_support::WriteSimplePages;

std::string Str(const ByteString& s) { return std::string(s.c_str(), s.GetLength()); }

// The bytes of object num as text (strings, numbers), or "<none>".
std::string ObjText(const LoadedPdf& pdf, uint32_t num) {
  if (!pdf.doc()) return "<no document>";
  PdfObject* object = pdf.doc()->GetIndirectObject(num);
  return object ? Str(object->GetString()) : "<none>";
}

std::string SimpleFile(int pages = 1) {
  PdfWriter w;
  WriteSimplePages(w, pages);
  const size_t xref = w.XRefTable();
  w.Trailer("<< /Size " + std::to_string(3 + pages) + " /Root 1 0 R >>", xref);
  return w.Text();
}

// One page (objects 1 to 3) and the extra objects under a classic table, with
// the given trailer dictionary.
std::string OnePageFile(const std::string& trailer,
                        const std::vector<std::pair<int, std::string>>& extra = {}) {
  PdfWriter w;
  WriteSimplePages(w, 1);
  for (const auto& o : extra) w.Obj(o.first, o.second);
  const size_t xref = w.XRefTable();
  w.Trailer(trailer, xref);
  return w.Text();
}

TEST(LoadTest, ClassicTableAndPrevUpdates) {
  PdfWriter w;
  WriteSimplePages(w, 1);
  w.Obj(4, "(old)");
  w.Obj(6, "(kept)");
  const size_t first = w.XRefTable();
  w.Trailer("<< /Size 7 /Root 1 0 R >>", first);
  w.Obj(4, "(new)");
  w.Obj(5, "(added)");
  const size_t second = w.XRefTable({4, 5}, false);
  w.Trailer("<< /Size 7 /Root 1 0 R /Prev " + std::to_string(first) + " >>", second);

  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_FALSE(pdf.parser.IsRebuilt());
  EXPECT_EQ(pdf.Pages(), 1);
  EXPECT_EQ(ObjText(pdf, 4), "new");
  EXPECT_EQ(ObjText(pdf, 5), "added");
  EXPECT_EQ(ObjText(pdf, 6), "kept");
  EXPECT_EQ(pdf.parser.GetObjectType(0), kXRefFree);
  EXPECT_EQ(pdf.parser.GetLastObjNum(), 6);
  // The chain keys are dropped once the sections are read.
  EXPECT_FALSE(pdf.parser.GetTrailer()->KeyExist("Prev"));
  EXPECT_EQ(pdf.parser.GetRootObjNum(), 1u);
  EXPECT_EQ(pdf.parser.GetPermissions(), 0xFFFFFFFFu);
  EXPECT_TRUE(pdf.parser.IsOwner());
}

TEST(LoadTest, PrevLoopsEndTheChain) {
  // A section whose Prev is itself, and two sections pointing at each other.
  PdfWriter self;
  WriteSimplePages(self, 1);
  const size_t at = self.Size();
  self.Raw("");
  const size_t xref = self.XRefTable();
  ASSERT_EQ(at, xref);
  self.Trailer("<< /Size 4 /Root 1 0 R /Prev " + std::to_string(xref) + " >>", xref);
  LoadedPdf one(self.Text());
  EXPECT_EQ(one.result, kLoadOk);
  EXPECT_FALSE(one.parser.IsRebuilt());

  PdfWriter w;
  WriteSimplePages(w, 1);
  const size_t a = w.XRefTable({1, 2});
  // Section a's Prev will be b: patched below, to the same width.
  w.Trailer("<< /Size 4 /Root 1 0 R /Prev XXXXXXXXXX >>", a);
  const size_t b = w.XRefTable({3}, false);
  w.Trailer("<< /Size 4 /Root 1 0 R /Prev " + std::to_string(a) + " >>", b);
  std::string text = w.Text();
  char prev[16];
  std::snprintf(prev, sizeof(prev), "%010zu", b);
  text.replace(text.find("XXXXXXXXXX"), 10, prev);
  LoadedPdf two(text);
  EXPECT_EQ(two.result, kLoadOk);
  EXPECT_FALSE(two.parser.IsRebuilt());
  EXPECT_EQ(two.Pages(), 1);
}

TEST(LoadTest, HeaderWithinTheFirst1024Bytes) {
  const std::string file = SimpleFile();
  LoadedPdf at1000(std::string(1000, 'j') + file);
  EXPECT_EQ(at1000.result, kLoadOk);
  EXPECT_FALSE(at1000.parser.IsRebuilt());  // offsets count from the header
  EXPECT_EQ(at1000.Pages(), 1);
  EXPECT_EQ(LoadedPdf(std::string(1024, 'j') + file).result, kLoadOk);
  // Further on the header is not looked for: the file is read from its start
  // as a damaged one, and the rebuild finds the objects.
  LoadedPdf late(std::string(1025, 'j') + file);
  EXPECT_EQ(late.result, kLoadOk);
  EXPECT_TRUE(late.parser.IsRebuilt());
  EXPECT_EQ(late.Pages(), 1);
  EXPECT_EQ(LoadedPdf("").result, kLoadFormatError);
  EXPECT_EQ(LoadedPdf("%PD").result, kLoadFormatError);
  EXPECT_EQ(LoadedPdf("%PDF").result, kLoadFormatError);
  EXPECT_EQ(LoadedPdf("not a pdf at all").result, kLoadFormatError);
}

TEST(LoadTest, DamagedCrossReferenceIsRebuilt) {
  const std::string good = SimpleFile(2);
  struct Case {
    const char* name;
    std::string text;
  };
  std::string wrongStart = good;
  wrongStart.replace(wrongStart.rfind("startxref\n") + 10, 2, "12");
  std::string noTable = good;
  noTable.erase(noTable.find("xref\n"), noTable.find("trailer") - noTable.find("xref\n"));
  std::string badEntry = good;
  badEntry.replace(badEntry.find("0000000009 00000 n"), 10, "abcdefghij");
  std::string farStart = good + "%" + std::string(5000, ' ') + "\n";
  std::string noStartXRef = good.substr(0, good.rfind("startxref"));
  std::string shifted = good;
  shifted.insert(good.find('\n') + 1, "% twenty bytes here\n");
  const Case cases[] = {
      {"wrong startxref", wrongStart}, {"no table", noTable},
      {"entry without digits", badEntry}, {"startxref too far from the end", farStart},
      {"no startxref", noStartXRef}, {"offsets shifted", shifted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedPdf pdf(c.text);
    ASSERT_EQ(pdf.result, kLoadOk);
    EXPECT_TRUE(pdf.parser.IsRebuilt());
    EXPECT_EQ(pdf.Pages(), 2);
    EXPECT_NE(pdf.doc()->GetPageDict(1), nullptr);
  }
  // A startxref followed by something else than a number is damage too.
  std::string notNumber = good;
  notNumber.replace(notNumber.rfind("startxref\n") + 10, 1, "x");
  LoadedPdf rebuilt(notNumber);
  EXPECT_EQ(rebuilt.result, kLoadOk);
  EXPECT_TRUE(rebuilt.parser.IsRebuilt());
  EXPECT_EQ(rebuilt.Pages(), 2);
}

TEST(LoadTest, StartXRefFoundAnywhereInASmallFile) {
  // Far from the end but within the last 4096 bytes.
  LoadedPdf pdf(SimpleFile() + "%" + std::string(3000, ' ') + "\n");
  EXPECT_EQ(pdf.result, kLoadOk);
  EXPECT_FALSE(pdf.parser.IsRebuilt());
}

// A table written by hand: "xref", subsections, "trailer".
std::string WithTable(const PdfWriter& w, const std::string& table, const std::string& trailer) {
  return w.Text() + table + "trailer\n" + trailer + "\nstartxref\n" + std::to_string(w.Size()) +
         "\n%%EOF\n";
}

std::string Entry(size_t offset, const char* kind = "n") {
  char line[32];
  std::snprintf(line, sizeof(line), "%010zu 00000 %s\r\n", offset, kind);
  return line;
}

TEST(LoadTest, TableEntries) {
  PdfWriter w;
  WriteSimplePages(w, 1);
  w.Obj(4, "(four)");
  // The oldest section's first subsection always starts at 0.
  const std::string table = "xref\n1 5\n" + Entry(0, "f") + Entry(w.Offset(1)) +
                            Entry(w.Offset(2)) + Entry(w.Offset(3)) + Entry(w.Offset(4));
  LoadedPdf pdf(WithTable(w, table, "<< /Size 5 /Root 1 0 R >>"));
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_FALSE(pdf.parser.IsRebuilt());
  EXPECT_EQ(ObjText(pdf, 4), "four");
  EXPECT_EQ(pdf.parser.GetObjectType(0), kXRefFree);

  // A free entry is free even with a nonzero offset; 'n' with zero digits.
  const std::string freed = "xref\n0 5\n" + Entry(0, "f") + Entry(w.Offset(1)) +
                            Entry(w.Offset(2)) + Entry(w.Offset(3)) + Entry(w.Offset(4), "f");
  LoadedPdf gone(WithTable(w, freed, "<< /Size 5 /Root 1 0 R >>"));
  ASSERT_EQ(gone.result, kLoadOk);
  EXPECT_EQ(ObjText(gone, 4), "<none>");
  const std::string zero = "xref\n0 5\n" + Entry(0, "f") + Entry(w.Offset(1)) +
                           Entry(w.Offset(2)) + Entry(w.Offset(3)) + Entry(0);
  LoadedPdf zeroOffset(WithTable(w, zero, "<< /Size 5 /Root 1 0 R >>"));
  ASSERT_EQ(zeroOffset.result, kLoadOk);
  EXPECT_FALSE(zeroOffset.parser.IsRebuilt());
  EXPECT_EQ(ObjText(zeroOffset, 4), "<none>");

  // Counts that run past the file, or negative, fail the table.
  for (const char* header : {"xref\n0 500\n", "xref\n0 -1\n"}) {
    LoadedPdf bad(WithTable(w, header + Entry(0, "f"), "<< /Size 5 /Root 1 0 R >>"));
    EXPECT_EQ(bad.result, kLoadOk);
    EXPECT_TRUE(bad.parser.IsRebuilt());
  }
}

TEST(LoadTest, LongSubsectionsAreReadWhole) {
  for (int count : {1024, 1025, 2048}) {
    SCOPED_TRACE(count);
    PdfWriter w;
    WriteSimplePages(w, 1);
    for (int n = 4; n < count; ++n) w.Obj(n, std::to_string(n * 7));
    const size_t xref = w.XRefTable();
    w.Trailer("<< /Size " + std::to_string(count) + " /Root 1 0 R >>", xref);
    LoadedPdf pdf(w.Text());
    ASSERT_EQ(pdf.result, kLoadOk);
    EXPECT_FALSE(pdf.parser.IsRebuilt());
    for (int n : {4, 1023, count - 1}) {
      EXPECT_EQ(ObjText(pdf, static_cast<uint32_t>(n)), std::to_string(n * 7));
    }
  }
}

TEST(LoadTest, CrossReferenceStreamsAndObjectStreams) {
  PdfWriter w;
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.ObjStm(5, {{2, "<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] >>"},
               {3, "<< /Type /Page /Parent 2 0 R >>"},
               {4, "<< /Type /Page /Parent 2 0 R /Extra (in a stream) >>"}});
  const size_t first = w.XRefStream(6, "/Root 1 0 R");
  w.StartXRef(first);
  // An update in a second stream with a Prev.
  w.Obj(7, "(seven)");
  w.Obj(3, "<< /Type /Page /Parent 2 0 R /Updated true >>");
  const size_t second = w.XRefStream(8, "/Root 1 0 R /Prev " + std::to_string(first));
  w.StartXRef(second);

  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_FALSE(pdf.parser.IsRebuilt());
  EXPECT_EQ(pdf.Pages(), 2);
  EXPECT_EQ(pdf.parser.GetObjectType(2), kXRefCompressed);
  EXPECT_EQ(pdf.parser.GetObjectOffset(2), 5u);
  EXPECT_EQ(pdf.parser.GetObjectType(5), kXRefObjectStream);
  EXPECT_EQ(Str(pdf.doc()->GetPageDict(1)->GetString("Extra")), "in a stream");
  EXPECT_EQ(pdf.doc()->GetPageDict(0)->GetInteger("Updated"), 1);
  EXPECT_EQ(ObjText(pdf, 7), "seven");
  // The newest stream's dictionary is the trailer.
  EXPECT_EQ(Str(pdf.parser.GetTrailer()->GetString("Type")), "XRef");
}

// An xref stream object with raw entry bytes.
std::string XRefStreamObj(int num, const std::string& dict, const std::string& data) {
  return std::to_string(num) + " 0 obj\n<< /Type /XRef " + dict + " /Length " +
         std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n";
}

std::string Be(uint32_t value, int width) {
  std::string out;
  for (int i = width - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

TEST(LoadTest, CrossReferenceStreamWidths) {
  PdfWriter w;
  WriteSimplePages(w, 1);
  // W [1 2 1], no Index: objects 0 .. Size-1.
  std::string data = Be(0, 1) + Be(0, 2) + Be(0, 1);
  for (int n = 1; n <= 3; ++n) data += Be(1, 1) + Be(w.Offset(n), 2) + Be(0, 1);
  std::string text = w.Text();
  const size_t at = text.size();
  text += XRefStreamObj(4, "/W [1 2 1] /Size 4 /Root 1 0 R", data);
  text += "startxref\n" + std::to_string(at) + "\n%%EOF\n";
  LoadedPdf pdf(text);
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_FALSE(pdf.parser.IsRebuilt());
  EXPECT_EQ(pdf.Pages(), 1);
  EXPECT_EQ(pdf.parser.GetObjectType(0), kXRefFree);

  // W [0 2 1] with an Index: every entry is in use at a file offset.
  std::string noType;
  for (int n = 1; n <= 3; ++n) noType += Be(w.Offset(n), 2) + Be(0, 1);
  text = w.Text();
  text += XRefStreamObj(4, "/W [0 2 1] /Size 4 /Index [1 3] /Root 1 0 R", noType);
  text += "startxref\n" + std::to_string(at) + "\n%%EOF\n";
  LoadedPdf typeless(text);
  ASSERT_EQ(typeless.result, kLoadOk);
  EXPECT_FALSE(typeless.parser.IsRebuilt());
  EXPECT_EQ(typeless.parser.GetObjectType(3), kXRefFile);
  EXPECT_EQ(typeless.Pages(), 1);
}

TEST(LoadTest, HostileSizesAndCountsStayBounded) {
  PdfWriter w;
  WriteSimplePages(w, 1);
  std::string entries = Be(0, 1) + Be(0, 4) + Be(0, 2);
  for (int n = 1; n <= 3; ++n) entries += Be(1, 1) + Be(w.Offset(n), 4) + Be(0, 2);
  const size_t at = w.Size();
  // A trailer keyword as well lets the rebuild find the root when the stream
  // is refused.
  auto withStream = [&](const std::string& dict) {
    return w.Text() + XRefStreamObj(4, dict, entries) + "trailer\n<< /Root 1 0 R >>\n" +
           "startxref\n" + std::to_string(at) + "\n%%EOF\n";
  };
  struct Case {
    const char* name;
    std::string text;
    bool rebuilt;
  };
  const Case cases[] = {
      // A huge Size is capped by what the file can hold.
      {"stream Size", withStream("/W [1 4 2] /Size 2147483647 /Root 1 0 R"), false},
      // Counts beyond the data stop at its end.
      {"Index count", withStream("/W [1 4 2] /Size 9 /Index [0 2000000000] /Root 1 0 R"), false},
      {"Index start", withStream("/W [1 4 2] /Size 9 /Index [0 4 2147483647 5] /Root 1 0 R"),
       false},
      // Widths that overflow fail the section: the file is rebuilt.
      {"W overflow", withStream("/W [1 2147483647 2147483647] /Size 4 /Root 1 0 R"), true},
      {"W negative", withStream("/W [1 -4 2] /Size 4 /Root 1 0 R"), true},
      {"W zero", withStream("/W [0 0 0] /Size 4 /Root 1 0 R"), true},
      {"W short", withStream("/W [1 4] /Size 4 /Root 1 0 R"), true},
      {"table Size", w.Text() + "xref\n0 4\n" + Entry(0, "f") + Entry(w.Offset(1)) +
                         Entry(w.Offset(2)) + Entry(w.Offset(3)) +
                         "trailer\n<< /Size 2147483647 /Root 1 0 R >>\nstartxref\n" +
                         std::to_string(at) + "\n%%EOF\n",
       false},
      // An object number far beyond the file fails the table.
      {"table object number", w.Text() + "xref\n0 4\n" + Entry(0, "f") + Entry(w.Offset(1)) +
                                  Entry(w.Offset(2)) + Entry(w.Offset(3)) + "2000000000 1\n" +
                                  Entry(w.Offset(3)) +
                                  "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" +
                                  std::to_string(at) + "\n%%EOF\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedPdf pdf(c.text);
    ASSERT_EQ(pdf.result, kLoadOk);
    EXPECT_EQ(pdf.parser.IsRebuilt(), c.rebuilt);
    EXPECT_EQ(pdf.Pages(), 1);
    EXPECT_LE(static_cast<uint32_t>(pdf.parser.GetObjectCount()), pdf.parser.MaxObjectCount());
  }
  // Object headers with absurd numbers are damage to the rebuild.
  PdfWriter huge;
  WriteSimplePages(huge, 1);
  huge.Obj(2000000000, "(far)");
  huge.Raw("trailer\n<< /Root 1 0 R >>\n");
  LoadedPdf scanned(huge.Text());
  ASSERT_EQ(scanned.result, kLoadOk);
  EXPECT_LT(scanned.parser.GetObjectCount(), 100);
}

TEST(LoadTest, HybridFileFillsFreeEntriesFromXRefStm) {
  PdfWriter w;
  WriteSimplePages(w, 1);
  w.Obj(3, "<< /Type /Page /Parent 2 0 R /Version (old) >>");
  w.ObjStm(5, {{4, "(compressed four)"}});
  const size_t stream = w.XRefStream(6, "");
  // Object 3 again: the table knows the new one, the stream the old one.
  w.Obj(3, "<< /Type /Page /Parent 2 0 R /Version (new) >>");
  const size_t xref = w.XRefTable({1, 2, 3, 5, 6});
  w.Trailer("<< /Size 7 /Root 1 0 R /XRefStm " + std::to_string(stream) + " >>", xref);
  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_FALSE(pdf.parser.IsRebuilt());
  EXPECT_EQ(ObjText(pdf, 4), "compressed four");
  EXPECT_EQ(Str(pdf.doc()->GetPageDict(0)->GetString("Version")), "new");
  EXPECT_FALSE(pdf.parser.GetTrailer()->KeyExist("XRefStm"));
}

TEST(LoadTest, ObjectStreamLookups) {
  PdfWriter w;
  WriteSimplePages(w, 1);
  w.ObjStm(20, {{10, "(ten)"}, {11, "[11 3 0 R]"}, {12, "(twelve)"}});
  // N claims far more pairs than the data holds.
  w.ObjStm(21, {{13, "(thirteen)"}}, " /N 1000000000");
  // A stream inside an object stream cannot be read.
  w.ObjStm(22, {{14, "<< /Length 2 >>\nstream\nab\nendstream"}, {15, "(fifteen)"}});
  const size_t xref = w.XRefStream(30, "/Root 1 0 R");
  w.StartXRef(xref);
  std::string text = w.Text();
  // The writer put /N twice for object 21: keep the later one.
  LoadedPdf pdf(text);
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_EQ(ObjText(pdf, 12), "twelve");
  EXPECT_EQ(ObjText(pdf, 10), "ten");
  // The pairs the data holds are read; the count that claims more is not believed.
  EXPECT_EQ(ObjText(pdf, 13), "thirteen");
  PdfObject* eleven = pdf.doc()->GetIndirectObject(11);
  ASSERT_NE(eleven, nullptr);
  ASSERT_TRUE(eleven->IsArray());
  EXPECT_TRUE(eleven->AsArray()->GetDict(1));  // references resolve through the document
  EXPECT_EQ(ObjText(pdf, 14), "<none>");
  EXPECT_EQ(ObjText(pdf, 15), "fifteen");
  EXPECT_EQ(ObjText(pdf, 16), "<none>");
}

TEST(LoadTest, ObjectStreamPairsStopAtTheEndOfTheData) {
  PdfWriter w;
  WriteSimplePages(w, 1);
  // Object 13 is listed as compressed in 20, whose pairs never name it.
  w.ObjStm(20, {{10, "(ten)"}, {11, "(eleven)"}, {12, "(twelve)"}});
  w.Obj(21, "<< /Type /ObjStm /N 2147483647 /First 4 /Length 4 >>\nstream\n1 0 \nendstream");
  std::string text = w.Text();
  size_t at = text.size();
  std::string data = Be(0, 1) + Be(0, 4) + Be(0, 2);
  for (int n = 1; n <= 3; ++n) data += Be(1, 1) + Be(w.Offset(n), 4) + Be(0, 2);
  for (int n = 10; n <= 12; ++n) data += Be(2, 1) + Be(20, 4) + Be(n - 10, 2);
  data += Be(2, 1) + Be(20, 4) + Be(3, 2);  // 13
  data += Be(2, 1) + Be(21, 4) + Be(0, 2);  // 14
  text += XRefStreamObj(30, "/W [1 4 2] /Size 31 /Index [0 4 10 5 20 2] /Root 1 0 R",
                        data + Be(1, 1) + Be(w.Offset(20), 4) + Be(0, 2) + Be(1, 1) +
                            Be(w.Offset(21), 4) + Be(0, 2));
  text += "startxref\n" + std::to_string(at) + "\n%%EOF\n";
  LoadedPdf pdf(text);
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_FALSE(pdf.parser.IsRebuilt());
  EXPECT_EQ(ObjText(pdf, 12), "twelve");
  EXPECT_EQ(ObjText(pdf, 13), "<none>");
  EXPECT_EQ(ObjText(pdf, 14), "<none>");
}

TEST(LoadTest, AnOffsetHoldingAnotherObjectMakesTheTableBeScannedAgain) {
  // Entry 8 points at object 7, entry 5 past the end of the file; object 8
  // exists further on. The trailer stays the table's.
  PdfWriter w;
  WriteSimplePages(w, 1);
  w.Obj(7, "(seven)");
  w.Obj(8, "(eight)");
  const std::string table = "xref\n0 9\n" + Entry(0, "f") + Entry(w.Offset(1)) +
                            Entry(w.Offset(2)) + Entry(w.Offset(3)) + Entry(0, "f") +
                            Entry(99999) + Entry(0, "f") + Entry(w.Offset(7)) +
                            Entry(w.Offset(7));
  LoadedPdf pdf(WithTable(w, table, "<< /Size 9 /Root 1 0 R /Info 7 0 R >>"));
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_FALSE(pdf.parser.IsTableRepaired());
  EXPECT_EQ(ObjText(pdf, 8), "eight");
  EXPECT_TRUE(pdf.parser.IsTableRepaired());
  EXPECT_EQ(ObjText(pdf, 7), "seven");
  EXPECT_EQ(ObjText(pdf, 5), "<none>");
  EXPECT_EQ(pdf.Pages(), 1);
}

TEST(LoadTest, RootMustBeAnIndirectDictionary) {
  LoadedPdf direct(OnePageFile("<< /Size 4 /Root << /Type /Catalog /Pages 2 0 R >> >>"));
  EXPECT_EQ(direct.result, kLoadFormatError);

  // A Root that names a missing object, in a file whose scan finds none
  // better, is refused too.
  EXPECT_EQ(LoadedPdf(OnePageFile("<< /Size 4 /Root 9 0 R >>")).result, kLoadFormatError);

  // A table that names the wrong place for the root: the scan finds it.
  PdfWriter wrong;
  WriteSimplePages(wrong, 1);
  const std::string table = "xref\n0 4\n" + Entry(0, "f") + Entry(wrong.Offset(2)) +
                            Entry(wrong.Offset(2)) + Entry(wrong.Offset(3));
  LoadedPdf rebuilt(WithTable(wrong, table, "<< /Size 4 /Root 1 0 R >>"));
  // Object 1's entry points at object 2, a dictionary: accepted as the root.
  EXPECT_EQ(rebuilt.result, kLoadOk);
  const std::string garbage = "xref\n0 4\n" + Entry(0, "f") + Entry(5) + Entry(wrong.Offset(2)) +
                              Entry(wrong.Offset(3));
  LoadedPdf fixed(WithTable(wrong, garbage, "<< /Size 4 /Root 1 0 R >>"));
  ASSERT_EQ(fixed.result, kLoadOk);
  EXPECT_TRUE(fixed.parser.IsRebuilt());
  EXPECT_EQ(fixed.Pages(), 1);
}

TEST(LoadTest, SecurityHandlerOtherThanStandardIsUnsupported) {
  LoadedPdf other(OnePageFile("<< /Size 5 /Root 1 0 R /Encrypt 4 0 R >>",
                              {{4, "<< /Filter /NotStandard /V 1 /R 2 >>"}}));
  EXPECT_EQ(other.result, kLoadSecurityError);
  // A direct Encrypt dictionary too.
  LoadedPdf direct(OnePageFile("<< /Size 4 /Root 1 0 R /Encrypt << /Filter /Other >> >>"));
  EXPECT_EQ(direct.result, kLoadSecurityError);
  // An Encrypt value of another kind means no encryption.
  LoadedPdf number(OnePageFile("<< /Size 4 /Root 1 0 R /Encrypt 12 >>"));
  EXPECT_EQ(number.result, kLoadOk);
}

TEST(LoadTest, IdentifiersByReference) {
  LoadedPdf pdf(OnePageFile("<< /Size 5 /Root 1 0 R /ID 4 0 R >>", {{4, "[<0102> (second)]"}}));
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_EQ(Str(pdf.doc()->GetFirstID()), "\x01\x02");
  EXPECT_EQ(Str(pdf.doc()->GetSecondID()), "second");
  // The trailer now holds the array itself.
  EXPECT_TRUE(pdf.parser.GetTrailer()->GetElement("ID")->IsArray());

  LoadedPdf none(OnePageFile("<< /Size 4 /Root 1 0 R /ID 9 0 R >>"));
  ASSERT_EQ(none.result, kLoadOk);
  EXPECT_EQ(none.parser.GetIDArray(), nullptr);
  EXPECT_FALSE(none.parser.GetTrailer()->KeyExist("ID"));
}

TEST(RebuildTest, HeadersAndTrailers) {
  // Two headers for 5 0: the later wins; 6 2 then 6 1: generation 2 stays.
  PdfWriter w;
  WriteSimplePages(w, 1);
  w.Obj(5, "(first five)");
  w.Obj(6, "(six gen 2)", 2);
  w.Raw("trailer\n<< /Root 1 0 R /Size 3 /Info 7 0 R >>\n%%EOF\n");
  w.Obj(5, "(second five)");
  w.Obj(6, "(six gen 1)", 1);
  w.Obj(7, "(info)");
  w.Raw("trailer\n<< /Size 8 >>\n%%EOF\n");
  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_TRUE(pdf.parser.IsRebuilt());
  EXPECT_EQ(ObjText(pdf, 5), "second five");
  EXPECT_EQ(ObjText(pdf, 6), "six gen 2");
  EXPECT_EQ(pdf.parser.GetObjectGenNum(6), 2);
  // Merged trailer: the first Root and Info, the second Size.
  EXPECT_EQ(pdf.parser.GetTrailer()->GetInteger("Size"), 8);
  EXPECT_EQ(pdf.parser.GetRootObjNum(), 1u);
  EXPECT_EQ(pdf.parser.GetInfoObjNum(), 7u);
  EXPECT_EQ(pdf.Pages(), 1);
}

TEST(RebuildTest, NoTrailerAnywhere) {
  PdfWriter w;
  WriteSimplePages(w, 1);
  EXPECT_EQ(LoadedPdf(w.Text()).result, kLoadFormatError);
}

TEST(RebuildTest, MissingEndobjDoesNotHideTheNextObject) {
  PdfWriter w;
  w.Raw("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\n");  // no endobj
  w.Raw("2 0 obj\n<< /Type /Pages /Count 1 /Kids [3 0 R] >>\nendobj\n");
  w.Raw("3 0 obj\n<< /Type /Page /Parent 2 0 R >>\n");
  w.Raw("trailer\n<< /Root 1 0 R >>\n%%EOF\n");
  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_EQ(pdf.Pages(), 1);
  EXPECT_NE(pdf.doc()->GetPageDict(0), nullptr);
}

TEST(RebuildTest, TrailerSwallowedByABrokenObject) {
  PdfWriter w;
  WriteSimplePages(w, 1);
  // A dictionary that never closes reads on through the trailer.
  w.Raw("4 0 obj\n<< /Length 3 /Filter /X >\nstream\nabc\nendstream\nendobj\n");
  w.Raw("trailer\n<< /Root 1 0 R /Size 5 >>\nstartxref\n999999\n%%EOF\n");
  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_TRUE(pdf.parser.IsRebuilt());
  EXPECT_EQ(pdf.Pages(), 1);
}

TEST(RebuildTest, CrossReferenceStreamFileWithoutStartXRef) {
  PdfWriter w;
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.ObjStm(5, {{2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"},
               {3, "<< /Type /Page /Parent 2 0 R >>"}});
  w.XRefStream(6, "/Root 1 0 R");
  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_EQ(pdf.Pages(), 1);
  EXPECT_EQ(pdf.parser.GetObjectType(2), kXRefCompressed);
}

TEST(RebuildTest, EveryHeaderIsFoundAndStreamDataIsSteppedOver) {
  // Junk between objects, a header inside another object's damaged text, and
  // a header inside a stream's data (not an object of the file).
  PdfWriter w;
  w.Raw("garbage that is no object at all\n");
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.Raw("more garbage ]]] >> <<\n");
  w.Raw("2 0 obj\n<< /Type /Pages /Count 1 /Kids [3 0 R] (unclosed\n");
  w.Obj(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
  w.Obj(4, "<< /Length 17 >>\nstream\n1 0 obj (fake) \n\nendstream");
  w.Raw("2 0 obj\n<< /Type /Pages /Count 1 /Kids [3 0 R] >>\nendobj\n");
  w.Raw("trailer\n<< /Root 1 0 R /Size 5 >>\n%%EOF\n");
  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_TRUE(pdf.parser.IsRebuilt());
  EXPECT_EQ(pdf.Pages(), 1);
  EXPECT_NE(pdf.doc()->GetPageDict(0), nullptr);
  EXPECT_EQ(pdf.parser.GetObjectOffset(1), w.Offset(1));
}

TEST(RebuildTest, ObjectStreamsGiveTheirObjectsAndTheLaterCopyWins) {
  // No usable cross-reference data: the trailer comes from the stream's
  // dictionary, the objects from the object streams the scan met. Object 8
  // is plain first and compressed later, object 9 the other way round.
  PdfWriter w;
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.Obj(8, "(old eight)");
  w.ObjStm(5, {{2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"},
               {3, "<< /Type /Page /Parent 2 0 R >>"},
               {8, "(new eight)"},
               {9, "(old nine)"}});
  w.Obj(9, "(new nine)");
  const size_t xref = w.XRefStream(6, "/Root 1 0 R /Filter /NoSuchDecode");
  w.StartXRef(xref);
  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_TRUE(pdf.parser.IsRebuilt());
  EXPECT_EQ(pdf.Pages(), 1);
  EXPECT_EQ(ObjText(pdf, 8), "new eight");
  EXPECT_EQ(ObjText(pdf, 9), "new nine");
  EXPECT_EQ(pdf.parser.GetObjectType(5), kXRefObjectStream);
}

TEST(LoadTest, QpdfForms) {
  // The same three pages as written, linearized, with object streams, and
  // both (made by tests/data/parser/make_fixtures.sh).
  for (const char* name : {"base.pdf", "linearized.pdf", "objstm.pdf", "linearized-objstm.pdf"}) {
    SCOPED_TRACE(name);
    LoadedPdf pdf(testing_support::ReadFileBytes(testing_support::DataPath(name)));
    ASSERT_EQ(pdf.result, kLoadOk);
    EXPECT_FALSE(pdf.parser.IsRebuilt());
    ASSERT_EQ(pdf.Pages(), 3);
    for (int i = 0; i < 3; ++i) {
      PdfDictionary* page = pdf.doc()->GetPageDict(i);
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(pdf.doc()->GetPageIndex(page), i);
      EXPECT_NE(page->GetStream("Contents"), nullptr);
    }
    bool compressed = false;
    for (int32_t n = 0; n < pdf.parser.GetObjectCount(); ++n)
      compressed = compressed || pdf.parser.GetObjectType(static_cast<uint32_t>(n)) == kXRefCompressed;
    EXPECT_EQ(compressed, std::string(name).find("objstm") != std::string::npos);
  }
}

}  // namespace
}  // namespace vz
