#ifndef VZ_TESTS_PAGE_CONTENT_TEST_SUPPORT_H
#define VZ_TESTS_PAGE_CONTENT_TEST_SUPPORT_H

// One-page documents made from content text, parsed by the progressive
// content parser, and the listing of the page objects they give (the same
// text as pdfprobe --objects).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/parser/document.h"
#include "engine/page/content_parser.h"
#include "engine/page/page.h"
#include "tests/core/parser/parser_test_support.h"
#include "tests/page/document_test_support.h"
#include "tests/page/page_test_support.h"
#include "tests/support/fuzz_input.h"
#include "tests/support/pdf_fixture.h"
#include "tools/pdfprobe/objects_listing.h"

namespace vz_test {

// Catalogue 1, page tree 2, page 3 (MediaBox 0 0 200 200) whose content is
// the given streams (objects 10, 11, ...) and whose /Resources is resources;
// more objects by number (20 and up, say).
inline std::string ContentPdf(const std::vector<std::string>& streams,
                              const std::string& resources = "<< >>",
                              std::map<int, std::string> objects = {}) {
  std::string refs;
  for (size_t i = 0; i < streams.size(); ++i) {
    refs += std::to_string(10 + i) + " 0 R ";
    objects[static_cast<int>(10 + i)] = StreamBody("", streams[i]);
  }
  return PagesPdf(
      {"/MediaBox [0 0 200 200] /Resources " + resources + " /Contents [" + refs + "]"},
      std::move(objects));
}

// The document's first page, parsed (with the options, when given).
struct ParsedPage {
  explicit ParsedPage(const std::string& file, vz::PauseHandler* pause = nullptr,
                      const vz::ParseOptions* options = nullptr)
      : pdf(file) {
    if (!pdf.doc()) return;
    page.Load(pdf.doc(), pdf.doc()->GetPageDict(0), false);
    status = ParsePageToEnd(parser, page, pause, options, &continues);
  }
  std::string Listing() const { return ListPageObjects(page); }

  vz::testing_support::LoadedPdf pdf;
  vz::Page page;
  vz::ContentParser parser;
  vz::ProgressiveStatus status = vz::ProgressiveStatus::Failed;
  int continues = 0;
};

}  // namespace vz_test

#endif
