// Opening documents through the host's file, passwords, pages and the file access.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/objects/memory_file_access.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/page.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/pdf_fixture.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/host_file_access.h"
#include "viewer/viewer_internal.h"

namespace vz_test {
namespace {

using vz::g_viewer;

// The code is 0 on success. The page count stays 0 for a failed load, so it can be compared with
// the viewer's count in either case.
struct Opened {
  int32_t code;
  int32_t pages;
};

// What the parser itself makes of the bytes.
Opened OpenDirectly(const std::string& bytes, const std::string& password) {
  vz::DocumentParser parser;
  if (!password.empty())
    parser.SetPassword(vz::ByteString(password.data(), static_cast<int32_t>(password.size())));
  vz::MemoryFileAccess* file =
      vz::MemoryFileAccess::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // No memory file could be made: -1 differs from the -100 of OpenThroughViewer, so two failed
  // setups do not pass for the same answer.
  if (!file) return {-1, 0};
  const int32_t code = parser.LoadDocument(file);
  vz::Document* document = parser.GetDocument();
  // Pages are counted only after a successful load; a negative count becomes 0 below, which also
  // keeps loops over the pages empty.
  const int32_t pages = (code == 0 && document) ? document->CountPages() : 0;
  return {code, pages > 0 ? pages : 0};
}

// The host must hold the file before ViewerOpenDocument runs, since that call takes a password but
// no path. An empty password goes in as a null pointer with length 0.
int32_t OpenThroughViewer(TestHost* host, const std::string& path, const std::string& password) {
  if (!host->OpenFile(path)) return -100;
  return ViewerOpenDocument(password.empty() ? nullptr : password.c_str(),
                            static_cast<int32_t>(password.size()));
}

using DocumentsTest = ViewerTest;

// Opens each file twice, straight from memory and through the viewer, and takes the parser's own
// answer as the expected one. Damaged and encrypted files therefore need no expected code in the
// manifest. Documents are not closed between files, so opening over a document that is still shown
// is exercised as well.
TEST_F(DocumentsTest, CorpusFilesOpenAsTheParserOpensThemAndEveryPageIsReached) {
  const std::vector<CorpusFile> files = ReadCorpusManifest();
  ASSERT_FALSE(files.empty()) << "no corpus manifest";
  int opened = 0;
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.name);
    const std::string bytes = ReadWholeFile(file.path);
    ASSERT_FALSE(bytes.empty());
    const Opened direct = OpenDirectly(bytes, file.userPassword);
    const int32_t code = OpenThroughViewer(host.get(), file.path, file.userPassword);
    ASSERT_EQ(direct.code, code);
    // A refused file must leave no document behind, even when the file before it opened and had a
    // page on show.
    if (code != 0) {
      EXPECT_EQ(nullptr, ViewerGetDocument());
      continue;
    }
    ++opened;
    ASSERT_NE(nullptr, ViewerGetDocument());
    ASSERT_NE(nullptr, ViewerGetBookmarkTree());
    ASSERT_EQ(direct.pages, ViewerGetPageCount());
    for (int32_t index = 0; index < direct.pages; ++index) {
      ViewerGotoPage(index);
      ASSERT_EQ(index, ViewerGetCurrentPage());
      ASSERT_NE(nullptr, g_viewer.page);
      EXPECT_EQ(vz::PointsOf(g_viewer.page->GetPageWidth()), g_viewer.pageWidthPt);
    }
    // An index outside the document shows the first page. The loop above ended on the last page,
    // so in a document of several pages the 0 proves a real change of page.
    for (int32_t outside : {-1, direct.pages, INT32_MAX}) {
      ViewerGotoPage(outside);
      EXPECT_EQ(0, ViewerGetCurrentPage());
      EXPECT_NE(nullptr, g_viewer.page);
    }
  }
  // Refused files are skipped above, so without this floor the test would pass even if nothing
  // opened.
  EXPECT_GT(opened, 100);
  ViewerCloseDocument();
  EXPECT_TRUE(host->errors.empty());
}

// The parser sees exactly the bytes of a truncated file: the host's short
// read at the end is a failure, not data.
TEST_F(DocumentsTest, TruncatedFilesOpenAsFromMemory) {
  const std::string name = "generated/qpdf/pdflatex-outline-classic-xref.pdf";
  const std::string whole = ReadWholeFile(std::string(VZ_CORPUS_DIR) + "/" + name);
  ASSERT_FALSE(whole.empty()) << "corpus file missing: " << name;
  for (int part = 1; part <= 12; ++part) {
    // Multiplying before dividing keeps the cuts even: 1300 bytes would give 100, 200 and so on up
    // to 1200. Part 13 is left out because it would be the whole file.
    const std::string bytes = whole.substr(0, whole.size() * part / 13);
    SCOPED_TRACE(bytes.size());
    const std::string path = WriteTempFile("truncated.pdf", bytes);
    const Opened direct = OpenDirectly(bytes, "");
    ASSERT_EQ(direct.code, OpenThroughViewer(host.get(), path, ""));
    // Checked after a failed open too, where both sides must be 0.
    EXPECT_EQ(direct.pages, ViewerGetPageCount());
    if (direct.code == 0) ViewerGotoPage(0);
  }
  EXPECT_TRUE(host->errors.empty());
}

TEST_F(DocumentsTest, Passwords) {
  const std::string path = std::string(VZ_CORPUS_DIR) + "/pdfminer-six/rc4-40.pdf";
  const std::string unencrypted = std::string(VZ_CORPUS_DIR) + "/debian/alqalam/lasthafs.pdf";
  // An empty password is no password: (bytes, 0) opens like (null, 0).
  ASSERT_TRUE(host->OpenFile(unencrypted));
  ASSERT_EQ(ViewerOpenOk, ViewerOpenDocument(nullptr, 0));
  ASSERT_TRUE(host->OpenFile(unencrypted));
  ASSERT_EQ(ViewerOpenOk, ViewerOpenDocument("ignored", 0));

  ASSERT_TRUE(host->OpenFile(path));
  EXPECT_EQ(ViewerOpenOk, ViewerOpenDocument("baz", 3));
  EXPECT_EQ(1, ViewerGetPageCount());
  ASSERT_TRUE(host->OpenFile(path));
  EXPECT_EQ(ViewerOpenPasswordRefused, ViewerOpenDocument(nullptr, 0));
  EXPECT_EQ(nullptr, ViewerGetDocument());
  ASSERT_TRUE(host->OpenFile(path));
  EXPECT_EQ(ViewerOpenPasswordRefused, ViewerOpenDocument("wrong", 5));
  ASSERT_TRUE(host->OpenFile(path));
  EXPECT_EQ(ViewerOpenOk, ViewerOpenDocument("bazz", 3));  // only the first 3 bytes count
  ViewerGotoPage(0);
  EXPECT_NE(nullptr, g_viewer.page);
  EXPECT_TRUE(host->errors.empty());
}

// A refused file leaves a parser without a document, so a null document does not mean that
// g_viewer holds nothing. ViewerCloseDocument has to release the parser in that state too.
TEST_F(DocumentsTest, NotAPdfFileKeepsTheParserUntilTheNextClose) {
  const std::string path = WriteTempFile("not.pdf", "hello, this is no PDF file\n");
  ASSERT_TRUE(host->OpenFile(path));
  EXPECT_EQ(ViewerOpenDamaged, ViewerOpenDocument(nullptr, 0));
  EXPECT_EQ(nullptr, ViewerGetDocument());
  EXPECT_NE(nullptr, g_viewer.parser);
  ViewerGotoPage(0);  // no document: nothing to show
  EXPECT_EQ(nullptr, g_viewer.page);
  ViewerCloseDocument();
  EXPECT_EQ(nullptr, g_viewer.parser);
}

TEST_F(DocumentsTest, GotoPageWithoutADocumentOnlyAsksForARender) {
  // Both flags are cleared first, so the 1s below can only come from ViewerGotoPage. The requested
  // index 3 is not kept: the current page stays 0.
  g_viewer.showPartial = 0;
  g_viewer.minimapRenderPending = 0;
  ViewerGotoPage(3);
  EXPECT_EQ(nullptr, g_viewer.page);
  EXPECT_EQ(1, g_viewer.showPartial);
  EXPECT_EQ(1, g_viewer.minimapRenderPending);
  EXPECT_EQ(0, ViewerGetCurrentPage());
}

TEST_F(DocumentsTest, MissingPageDictionaryGivesAnEmptyPage) {
  // The tree claims three pages but holds one.
  std::string pdf = MakePdf({"/MediaBox [0 0 200 300]"});
  const size_t count = pdf.find("/Count 1");
  ASSERT_NE(std::string::npos, count);
  // The new text is as long as the old, eight characters, so the byte offsets in the
  // cross-reference table still hold.
  pdf.replace(count, 8, "/Count 3");
  ASSERT_TRUE(host->OpenFile(WriteTempFile("short-tree.pdf", pdf)));
  ASSERT_EQ(ViewerOpenOk, ViewerOpenDocument(nullptr, 0));
  ASSERT_EQ(3, ViewerGetPageCount());
  ViewerGotoPage(0);
  EXPECT_EQ(200, g_viewer.pageWidthPt);
  ViewerGotoPage(2);
  EXPECT_EQ(2, ViewerGetCurrentPage());
  ASSERT_NE(nullptr, g_viewer.page);
  EXPECT_EQ(nullptr, g_viewer.page->GetContentDict());
  // The index is kept and a page object exists, but without a dictionary. The width is then 100; a
  // 200 here would be left over from page 0.
  EXPECT_EQ(100, g_viewer.pageWidthPt);
}

TEST_F(DocumentsTest, HostFileAccessReadsOnlyWholeRequests) {
  const std::string path = WriteTempFile("ten.bin", "0123456789");
  ASSERT_TRUE(host->OpenFile(path));
  // Built without a file argument: it reads whatever the host has open, which is why it fails once
  // the host closes the file below.
  vz::HostFileAccess file;
  EXPECT_EQ(10u, file.GetSize());
  EXPECT_TRUE(file.GetPath().IsEmpty());
  char buffer[16] = {};
  struct Case {
    uint32_t offset, size;
    bool ok;
  };
  // A read succeeds only when offset plus size stays within the ten bytes. That holds for size 0
  // as well: offset 10 is accepted as the end, 11 is already past it.
  const Case cases[] = {
      {0, 10, true},
      {3, 4, true},
      {9, 1, true},
      {8, 4, false},  // short read at the end
      {10, 1, false},
      {20, 1, false},
      {10, 0, true},
      {11, 0, false},
      {0x80000000u, 1, false},  // beyond what the host can seek to
  };
  for (const Case& c : cases) {
    // The comparison below reads the buffer as a C string. The longest read is 10 of the 16 bytes,
    // so a zero from this fill ends the text.
    std::memset(buffer, 0, sizeof(buffer));
    EXPECT_EQ(c.ok, file.ReadAt(c.offset, buffer, c.size) != 0) << c.offset << "+" << c.size;
    if (c.ok && c.size) {
      EXPECT_EQ(std::string("0123456789").substr(c.offset, c.size), buffer);
    }
  }
  file.Release();  // nothing: the object serves every document
  EXPECT_EQ(10u, file.GetSize());
  host->CloseFile();
  EXPECT_EQ(0, file.ReadAt(0, buffer, 1));
}

}  // namespace
}  // namespace vz_test
