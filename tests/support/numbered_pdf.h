#ifndef VZ_TESTS_SUPPORT_NUMBERED_PDF_H
#define VZ_TESTS_SUPPORT_NUMBERED_PDF_H

// The text of a small PDF file whose objects are the given bodies, numbered
// from 1, with its cross-reference table and a trailer rooted at object 1.
// Free of the test framework, so that the fuzz targets use it too.

#include <cstdio>
#include <string>
#include <vector>

namespace vz_test {

inline std::string NumberedPdf(const std::vector<std::string>& bodies,
                               const std::string& header = "%PDF-1.4\n") {
  std::string text = header;
  std::vector<size_t> offsets;
  for (size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(text.size());
    text += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const size_t xref = text.size();
  text += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    text += line;
  }
  text += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
  return text;
}

}  // namespace vz_test

#endif
