#ifndef VZ_TESTS_SUPPORT_NUMBERED_PDF_H
#define VZ_TESTS_SUPPORT_NUMBERED_PDF_H

// The text of a small PDF file made of the given objects, with its
// cross-reference table and a trailer rooted at object 1. Free of the test
// framework, so that the fuzz targets use it too.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vz_test {

// Objects by number; the numbers between them are free.
inline std::string NumberedObjectsPdf(const std::map<int, std::string>& objects,
                                      const std::string& header = "%PDF-1.4\n") {
  std::string text = header;
  const int size = objects.empty() ? 1 : objects.rbegin()->first + 1;
  std::vector<size_t> offsets(static_cast<size_t>(size), 0);
  for (const auto& object : objects) {
    offsets[static_cast<size_t>(object.first)] = text.size();
    text += std::to_string(object.first) + " 0 obj\n" + object.second + "\nendobj\n";
  }
  const size_t xref = text.size();
  text += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
  for (int num = 1; num < size; ++num) {
    char line[32];
    if (objects.count(num)) {
      std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offsets[static_cast<size_t>(num)]);
    } else {
      std::snprintf(line, sizeof(line), "0000000000 65535 f \n");
    }
    text += line;
  }
  text += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
  return text;
}

// The bodies as objects 1, 2, ...
inline std::string NumberedPdf(const std::vector<std::string>& bodies,
                               const std::string& header = "%PDF-1.4\n") {
  std::map<int, std::string> objects;
  for (size_t i = 0; i < bodies.size(); ++i) objects[static_cast<int>(i + 1)] = bodies[i];
  return NumberedObjectsPdf(objects, header);
}

}  // namespace vz_test

#endif
