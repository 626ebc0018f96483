#ifndef VZ_TESTS_SUPPORT_SMALL_PDF_H
#define VZ_TESTS_SUPPORT_SMALL_PDF_H

// Small PDF files as text, without the test framework, so that the fuzz
// targets build them too.

#include <cstdio>
#include <string>
#include <vector>

namespace vz_test {

// The text of a stream's body (dictionary with its /Length, and the data).
inline std::string StreamBody(const std::string& entries, const std::string& data) {
  return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

// Objects 1, 2, ... with the given bodies and a classic cross-reference table;
// object 1 is the catalogue.
inline std::string SmallPdf(const std::vector<std::string>& bodies) {
  std::string text = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(text.size());
    text += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const size_t xref = text.size();
  text += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    text += line;
  }
  text += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) +
          " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return text;
}

}  // namespace vz_test

#endif
