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
#include "tests/support/pdf_fixture.h"
#include "tools/pdfprobe/objects_listing.h"

namespace vz_test {

// Catalogue 1, page tree 2, page 3 (MediaBox 0 0 200 200) whose content is
// the given streams (objects 10, 11, ...) and whose /Resources is resources;
// more objects by number (20 and up, say).
inline std::string ContentPdf(const std::vector<std::string>& streams,
                              const std::string& resources = "<< >>",
                              const std::map<int, std::string>& objects = {}) {
  PdfWriter w;
  std::string refs;
  for (size_t i = 0; i < streams.size(); ++i) refs += std::to_string(10 + i) + " 0 R ";
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.Obj(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
  w.Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources " + resources +
               " /Contents [" + refs + "] >>");
  int size = 11;
  for (size_t i = 0; i < streams.size(); ++i) {
    w.Obj(static_cast<int>(10 + i), StreamBody("", streams[i]));
    size = std::max(size, static_cast<int>(11 + i));
  }
  for (const auto& object : objects) {
    w.Obj(object.first, object.second);
    size = std::max(size, object.first + 1);
  }
  const size_t xref = w.XRefTable();
  w.Trailer("<< /Size " + std::to_string(size) + " /Root 1 0 R >>", xref);
  return w.Text();
}

class AlwaysPause : public vz::PauseHandler {
 public:
  int32_t NeedToPauseNow() override { return 1; }
};

// The document's first page, parsed (with the options, when given).
struct ParsedPage {
  explicit ParsedPage(const std::string& file, vz::PauseHandler* pause = nullptr,
                      const vz::ParseOptions* options = nullptr)
      : pdf(file) {
    if (!pdf.doc()) return;
    page.Load(pdf.doc(), pdf.doc()->GetPageDict(0), false);
    status = parser.Start(&page, pause, options);
    while (status == vz::ProgressiveStatus::ToBeContinued) {
      ++continues;
      status = parser.Continue(pause);
    }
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
