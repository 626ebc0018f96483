#ifndef VZ_TESTS_CORE_PARSER_PARSER_TEST_SUPPORT_H
#define VZ_TESTS_CORE_PARSER_PARSER_TEST_SUPPORT_H

// Helpers for the parser tests: loading a document from bytes, reading files,
// the tests' PDF writer (tests/support/pdf_fixture.h), and a walk over a loaded
// document.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/objects/memory_file_access.h"
#include "engine/core/parser/bookmarks.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "tests/support/pdf_fixture.h"

namespace vz {
namespace testing_support {

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline std::string CorpusPath(const std::string& relative) {
  return std::string(VZ_CORPUS_DIR) + "/" + relative;
}

inline std::string DataPath(const std::string& relative) {
  return std::string(VZ_TEST_DATA_DIR) + "/parser/" + relative;
}

// A parser over its own copy of the bytes (tests/support/small_pdf.h).
using vz_test::LoadedPdf;

using vz_test::PdfWriter;

// A catalogue (1), a page tree (2) with n pages (3, 4, ...).
inline void WriteSimplePages(PdfWriter& w, int pages) {
  std::string kids;
  for (int i = 0; i < pages; ++i) kids += std::to_string(3 + i) + " 0 R ";
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.Obj(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
  for (int i = 0; i < pages; ++i)
    w.Obj(3 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
}

// A file whose objects are the given bodies (object 1 the catalogue), written
// in the order given; the table lists them all.
inline std::string FileOf(const std::vector<std::pair<int, std::string>>& objects) {
  PdfWriter w;
  int size = 0;
  for (const auto& o : objects) {
    w.Obj(o.first, o.second);
    size = std::max(size, o.first + 1);
  }
  const size_t xref = w.XRefTable();
  w.Trailer("<< /Size " + std::to_string(size) + " /Root 1 0 R >>", xref);
  return w.Text();
}

// Walks what a viewer would: the first maxPages pages and the whole outline
// with each item's title, destination and action.
inline void WalkDocument(Document* doc, int32_t maxPages = INT32_MAX) {
  const int32_t pages = doc->CountPages();
  for (int32_t i = 0; i < pages && i < maxPages; ++i) {
    if (PdfDictionary* page = doc->GetPageDict(i)) doc->GetPageIndex(page);
  }
  WalkBookmarks(
      BookmarkTree{doc},
      [](void* context, Bookmark item, int32_t) {
        Document* d = static_cast<Document*>(context);
        item.GetTitle();
        item.GetDest(d).GetPageIndex(d);
        item.GetAction().GetDest(d);
      },
      doc);
}

}  // namespace testing_support
}  // namespace vz

#endif
