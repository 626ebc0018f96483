// Damaged and hostile files (tests/data/parser/damaged, written by
// make_damaged.py, and byte flips of corpus files): each opens with the page
// count and page sizes of a peer reader (pdfinfo, or mutool where pdfinfo
// gives up), and the objects the damage touched read as a reader of the file
// expects.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/stream_access.h"
#include "engine/page/page.h"
#include "tests/core/parser/parser_test_support.h"
#include "tests/support/shell.h"

namespace vz {
namespace {

using testing_support::DataPath;
using testing_support::LoadedPdf;
using testing_support::ReadFileBytes;

struct Size {
  double width;
  double height;
};

// The page count a peer gives (-1 when it cannot open the file), and with
// pdfinfo the page sizes.
int PeerPages(const std::string& path, bool mutool, std::vector<Size>* sizes = nullptr) {
  int status = -1;
  const std::string out = vz_test::RunShell(
      (mutool ? "mutool info " : "pdfinfo ") + vz_test::Quote(path) + " 2>/dev/null", &status);
  std::smatch match;
  if (status != 0 || !std::regex_search(out, match, std::regex("Pages:\\s+(\\d+)"))) return -1;
  const int pages = std::stoi(match[1]);
  if (sizes && !mutool) {
    const std::string boxes = vz_test::RunShell("pdfinfo -f 1 -l " + std::to_string(pages) + " " +
                                                vz_test::Quote(path) + " 2>/dev/null");
    std::istringstream lines(boxes);
    std::string line;
    while (std::getline(lines, line)) {
      int number = 0;
      Size size{};
      if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &number, &size.width,
                      &size.height) == 3)
        sizes->push_back(size);
    }
  }
  return pages;
}

std::vector<Size> OurSizes(const LoadedPdf& pdf) {
  std::vector<Size> sizes;
  for (int32_t i = 0; i < pdf.Pages(); ++i) {
    Page page;
    page.Load(pdf.doc(), pdf.doc()->GetPageDict(i), false);
    sizes.push_back({page.GetPageWidth(), page.GetPageHeight()});
  }
  return sizes;
}

std::string DamagedPath(const std::string& name) { return DataPath("damaged/" + name); }

TEST(DamagedFilesTest, OpenWithThePeersPageCountAndSizes) {
  ASSERT_TRUE(vz_test::HaveTool("pdfinfo") && vz_test::HaveTool("mutool"));
  struct Case {
    const char* file;
    int pages;
    // How the peers read it: "pdfinfo" (count and sizes), "mutool" (count;
    // pdfinfo finds no trailer), or why neither is the oracle.
    const char* oracle;
  };
  const Case cases[] = {
      {"byte-flips.pdf", 3, "pdfinfo"},
      {"junk-before-header.pdf", 2, "pdfinfo"},
      {"missing-endstream.pdf", 3, "pdfinfo"},
      {"wrong-length-no-end.pdf", 2, "pdfinfo"},
      {"object-stream-undecodable.pdf", 2, "pdfinfo"},
      {"offset-names-other-object.pdf", 3, "pdfinfo"},
      {"overlapping-subsections.pdf", 3, "pdfinfo"},
      {"startxref-not-a-number.pdf", 2, "pdfinfo"},
      {"stream-length-short-plain.pdf", 3, "pdfinfo"},
      {"stream-length-short-rc4.pdf", 3, "pdfinfo"},
      {"stream-length-short-aes.pdf", 3, "pdfinfo"},
      {"updated-object-stream.pdf", 1, "pdfinfo"},
      {"large-objects.pdf", 1, "pdfinfo"},
      {"xref-entry-long.pdf", 4, "pdfinfo"},
      {"xref-entry-short.pdf", 4, "pdfinfo"},
      {"xref-stream-prev-negative.pdf", 3, "pdfinfo"},
      {"xref-stream-prev-past-end.pdf", 3, "pdfinfo"},
      {"xref-stream-unknown-filter.pdf", 3, "mutool"},
      {"xref-stream-wrong-widths.pdf", 3, "mutool"},
      {"xref-stream-bad-data.pdf", 3, "mutool"},
      // Peers take the root's Count of 1 and show one page of the nine.
      {"count-disagrees.pdf", 9, "every page found"},
      // pdfinfo shows the crop box that misses the media box as 0 x 0.
      {"page-boxes.pdf", 8, "sizes below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = DamagedPath(c.file);
    LoadedPdf pdf(ReadFileBytes(path));
    ASSERT_EQ(pdf.result, kLoadOk);
    EXPECT_EQ(pdf.Pages(), c.pages);
    const std::string oracle = c.oracle;
    if (oracle == "mutool") {
      EXPECT_EQ(PeerPages(path, true), c.pages);
      continue;
    }
    if (oracle != "pdfinfo") continue;
    std::vector<Size> theirs;
    EXPECT_EQ(PeerPages(path, false, &theirs), c.pages);
    const std::vector<Size> ours = OurSizes(pdf);
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
      EXPECT_NEAR(ours[i].width, theirs[i].width, 1.0) << "page " << i;
      EXPECT_NEAR(ours[i].height, theirs[i].height, 1.0) << "page " << i;
    }
  }
}

// The decoded contents of page index.
std::string PageContents(const LoadedPdf& pdf, int32_t index) {
  PdfDictionary* page = pdf.doc() ? pdf.doc()->GetPageDict(index) : nullptr;
  StreamAccess access;
  if (!page || !access.LoadAllData(page->GetElementValue("Contents"))) return "<none>";
  return std::string(reinterpret_cast<const char*>(access.GetData()), access.GetSize());
}

TEST(DamagedFilesTest, WhatTheDamageTouchedReadsAsWritten) {
  const std::string text = "BT /F1 24 Tf 72 700 Td (Page 2) Tj ET";
  // A stream without "endstream" ends at its "endobj"; one whose Length runs
  // far on, at the next object's header (the end of line before either
  // belongs to the data, as before "endstream").
  LoadedPdf missing(ReadFileBytes(DamagedPath("missing-endstream.pdf")));
  EXPECT_EQ(PageContents(missing, 1), text + "\n");
  EXPECT_EQ(PageContents(missing, 2), "BT /F1 24 Tf 72 700 Td (Page 3) Tj ET");
  LoadedPdf runOn(ReadFileBytes(DamagedPath("wrong-length-no-end.pdf")));
  EXPECT_EQ(PageContents(runOn, 0), "BT /F1 24 Tf 72 700 Td (Page 1) Tj ET\n");
  EXPECT_EQ(PageContents(runOn, 1), text);

  // The update rewrote object stream 10: its object 6 reads the new text.
  LoadedPdf updated(ReadFileBytes(DamagedPath("updated-object-stream.pdf")));
  PdfObject* six = updated.doc()->GetIndirectObject(6);
  ASSERT_NE(six, nullptr);
  EXPECT_EQ(std::string(six->GetString().c_str()), "new text");
  EXPECT_FALSE(updated.parser.IsRebuilt());

  // An object stream that does not decode loses only its own objects.
  LoadedPdf lost(ReadFileBytes(DamagedPath("object-stream-undecodable.pdf")));
  EXPECT_EQ(lost.doc()->GetIndirectObject(9), nullptr);
  EXPECT_NE(lost.doc()->GetPageDict(1), nullptr);

  // The content stream's Length is three bytes short in all three: the
  // encrypted ones are mended by the same rule and decrypt to the plain bytes.
  const std::string plain = PageContents(
      LoadedPdf(ReadFileBytes(DamagedPath("stream-length-short-plain.pdf"))), 0);
  EXPECT_EQ(plain, "0 0 1 rg 10 10 100 100 re f\n");
  for (const char* name : {"stream-length-short-rc4.pdf", "stream-length-short-aes.pdf"}) {
    SCOPED_TRACE(name);
    LoadedPdf encrypted(ReadFileBytes(DamagedPath(name)));
    ASSERT_EQ(encrypted.result, kLoadOk);
    EXPECT_EQ(PageContents(encrypted, 0), plain);
  }

  // Page boxes: missing, not an array, empty, not numbers, absurd, zero, and
  // crop boxes that miss the media box or are empty.
  LoadedPdf boxes(ReadFileBytes(DamagedPath("page-boxes.pdf")));
  const std::vector<Size> expected = {{612, 792}, {612, 792}, {612, 792}, {612, 792},
                                      {5e6, 5e6}, {612, 792}, {300, 400}, {300, 400}};
  const std::vector<Size> sizes = OurSizes(boxes);
  ASSERT_EQ(sizes.size(), expected.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(sizes[i].width, expected[i].width) << "page " << i;
    EXPECT_EQ(sizes[i].height, expected[i].height) << "page " << i;
  }
}

TEST(DamagedFilesTest, RevisionTwoKeysAreFortyBitsWhateverLengthSays) {
  // Encrypt /R 2 /Length 4096: the right password opens it, a wrong one not.
  const std::string bytes = ReadFileBytes(DamagedPath("rc4-revision2-length-4096.pdf"));
  LoadedPdf pdf(bytes, "user");
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_EQ(PageContents(pdf, 0), "BT /F1 24 Tf 72 700 Td (Page 1) Tj ET");
  EXPECT_EQ(LoadedPdf(bytes, "wrong").result, kLoadPasswordError);
}

TEST(DamagedFilesTest, ByteFlipsInTheCrossReferenceDataOfCorpusFiles) {
  // Every fifth byte of the newest table's entries, or of the newest
  // cross-reference stream's data, changed: the objects are intact.
  ASSERT_TRUE(vz_test::HaveTool("pdfinfo") && vz_test::HaveTool("mutool"));
  vz_test::TempDir dir("vz-flips");
  ASSERT_FALSE(dir.path.empty());
  for (const char* name : {"generated/tcpdf-examples/example_015.pdf",
                           "generated/qpdf/tcpdf-example_015-objstm.pdf",
                           "debian/alqalam/lasthafs.pdf"}) {
    SCOPED_TRACE(name);
    std::string bytes = ReadFileBytes(testing_support::CorpusPath(name));
    ASSERT_FALSE(bytes.empty());
    const size_t startxref = bytes.rfind("startxref");
    const size_t at = std::stoul(bytes.substr(startxref + 9, 20));
    size_t from = 0, to = 0;
    if (bytes.compare(at, 4, "xref") == 0) {
      from = at + 4;
      to = bytes.find("trailer", at);
    } else {
      from = bytes.find("stream", at) + 7;
      to = bytes.find("endstream", from);
    }
    ASSERT_LT(from, to);
    for (size_t k = from + 3; k + 2 < to; k += 5) bytes[k] = static_cast<char>(bytes[k] ^ 0x55);
    const std::string path = dir.path + "/flipped.pdf";
    {
      std::FILE* out = std::fopen(path.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      std::fwrite(bytes.data(), 1, bytes.size(), out);
      std::fclose(out);
    }
    int peer = PeerPages(path, false);
    if (peer < 0) peer = PeerPages(path, true);
    ASSERT_GT(peer, 0);
    LoadedPdf pdf(bytes);
    ASSERT_EQ(pdf.result, kLoadOk);
    EXPECT_EQ(pdf.Pages(), peer);
    EXPECT_NE(pdf.doc()->GetPageDict(peer - 1), nullptr);
  }
}

}  // namespace
}  // namespace vz
