#ifndef VZ_TESTS_SUPPORT_SMALL_PDF_H
#define VZ_TESTS_SUPPORT_SMALL_PDF_H

// Small PDF files as text, and documents loaded from them, without the test
// framework, so that the fuzz targets and benchmarks use them too (with the
// numbered files of numbered_pdf.h).

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/byte_string.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "tests/support/numbered_pdf.h"

namespace vz_test {

// The text of a stream's body (dictionary with its /Length, and the data).
inline std::string StreamBody(const std::string& entries, const std::string& data) {
  return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

// A catalogue (1) and a page tree (2) over one page per string (3, 4, ...;
// each string holds the page dictionary's entries besides /Type and
// /Parent), and the other objects by number.
inline std::string PagesPdf(const std::vector<std::string>& pages,
                            std::map<int, std::string> objects = {}) {
  std::string kids;
  for (size_t i = 0; i < pages.size(); ++i) {
    const int num = static_cast<int>(3 + i);
    kids += std::to_string(num) + " 0 R ";
    objects[num] = "<< /Type /Page /Parent 2 0 R " + pages[i] + " >>";
  }
  objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
  objects[2] = "<< /Type /Pages /Count " + std::to_string(pages.size()) + " /Kids [" + kids + "] >>";
  return NumberedObjectsPdf(objects);
}

// A parser over its own copy of the bytes.
struct LoadedPdf {
  explicit LoadedPdf(std::string data, const std::string& password = std::string())
      : bytes(std::move(data)) {
    if (!password.empty()) {
      parser.SetPassword(vz::ByteString(password.data(), static_cast<int32_t>(password.size())));
    }
    result = parser.LoadDocument(
        vz::MemoryFileAccess::Create(bytes.data(), static_cast<uint32_t>(bytes.size())));
  }
  vz::Document* doc() const { return parser.GetDocument(); }
  int32_t Pages() const { return doc() ? doc()->CountPages() : -1; }

  std::string bytes;
  vz::DocumentParser parser;
  int32_t result = -1;
};

}  // namespace vz_test

#endif
