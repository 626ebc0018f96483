#ifndef VZ_TESTS_SUPPORT_PDF_FIXTURE_H
#define VZ_TESTS_SUPPORT_PDF_FIXTURE_H

// Small PDF files written by the tests: a catalogue, one /Pages node and one
// page per entry string, with a correct cross-reference table.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vz_test {

inline std::string MakePdf(const std::vector<std::string>& pages,
                           const std::string& pagesEntries = "") {
  std::string text = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  auto add = [&](const std::string& body) {
    offsets.push_back(text.size());
    text += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  add("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + i) + " 0 R ";
  add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " " +
      pagesEntries + " >>");
  for (const std::string& entries : pages) add("<< /Type /Page /Parent 2 0 R " + entries + " >>");
  const size_t xref = text.size();
  text += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    text += line;
  }
  text += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
          " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return text;
}

// A path in the test's temporary folder. The file name carries the process
// id: ctest runs test processes in parallel.
inline std::string TempFilePath(const std::string& name) {
  return ::testing::TempDir() + std::to_string(static_cast<long>(getpid())) + "-" + name;
}

// Writes bytes to a file in the test's temporary folder; its path.
inline std::string WriteTempFile(const std::string& name, const std::string& bytes) {
  const std::string path = TempFilePath(name);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return std::string();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

}  // namespace vz_test

#endif
