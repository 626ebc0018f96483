#ifndef VZ_TESTS_SUPPORT_PDF_FIXTURE_H
#define VZ_TESTS_SUPPORT_PDF_FIXTURE_H

// The tests' one writer of small PDF files (objects, object streams and
// cross-reference sections at exact offsets), the simple page files made with
// it, and temporary files.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/small_pdf.h"

namespace vz_test {

// Writes PDF text with exact offsets. Objects are written as they are added;
// XRefTable / XRefStream / Trailer append cross-reference sections.
class PdfWriter {
 public:
  explicit PdfWriter(const std::string& header = "%PDF-1.7\n") : out_(header) {}

  size_t Obj(int num, const std::string& body, int gen = 0) {
    const size_t at = out_.size();
    offsets_[num] = at;
    gens_[num] = gen;
    out_ += std::to_string(num) + " " + std::to_string(gen) + " obj\n" + body + "\nendobj\n";
    return at;
  }
  // An object stream holding objects (number, body), written as object num.
  size_t ObjStm(int num, const std::vector<std::pair<int, std::string>>& objects,
                const std::string& extra = std::string()) {
    std::string pairs, bodies;
    for (const auto& o : objects) {
      pairs += std::to_string(o.first) + " " + std::to_string(bodies.size()) + " ";
      bodies += o.second + "\n";
      compressed_[o.first] = {num, 0};
    }
    const std::string data = pairs + bodies;
    return Obj(num, "<< /Type /ObjStm /N " + std::to_string(objects.size()) + " /First " +
                        std::to_string(pairs.size()) + " /Length " + std::to_string(data.size()) +
                        extra + " >>\nstream\n" + data + "\nendstream");
  }
  void Raw(const std::string& text) { out_ += text; }

  // A classic table over the given objects (all written objects when empty),
  // in contiguous subsections; object 0 is free.
  size_t XRefTable(std::vector<int> nums = {}, bool withZero = true) {
    if (nums.empty())
      for (const auto& o : offsets_) nums.push_back(o.first);
    std::map<int, std::string> entries;
    if (withZero) entries[0] = "0000000000 65535 f\r\n";
    for (int n : nums) {
      char line[32];
      std::snprintf(line, sizeof(line), "%010zu %05d n\r\n", offsets_.at(n),
                    gens_.count(n) ? gens_.at(n) : 0);
      entries[n] = line;
    }
    const size_t at = out_.size();
    out_ += "xref\n";
    for (auto it = entries.begin(); it != entries.end();) {
      auto end = it;
      int count = 0;
      while (end != entries.end() && end->first == it->first + count) ++end, ++count;
      out_ += std::to_string(it->first) + " " + std::to_string(count) + "\n";
      for (; it != end; ++it) out_ += it->second;
    }
    return at;
  }
  void Trailer(const std::string& dict, size_t xref) {
    out_ += "trailer\n" + dict + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  }
  // An uncompressed cross-reference stream (W [1 4 2]) as object num, with
  // entries for every object written so far (and those in object streams).
  size_t XRefStream(int num, const std::string& extraDict, int size = -1) {
    const size_t at = out_.size();
    offsets_[num] = at;
    int last = num;
    for (const auto& o : offsets_) last = std::max(last, o.first);
    for (const auto& c : compressed_) last = std::max(last, c.first);
    std::string data;
    auto put = [&data](uint32_t type, uint32_t f2, uint32_t f3) {
      data += static_cast<char>(type);
      for (int s = 24; s >= 0; s -= 8) data += static_cast<char>((f2 >> s) & 0xFF);
      data += static_cast<char>((f3 >> 8) & 0xFF);
      data += static_cast<char>(f3 & 0xFF);
    };
    for (int n = 0; n <= last; ++n) {
      if (offsets_.count(n))
        put(1, static_cast<uint32_t>(offsets_[n]), 0);
      else if (compressed_.count(n))
        put(2, static_cast<uint32_t>(compressed_[n].first), 0);
      else
        put(0, 0, 0);
    }
    if (size < 0) size = last + 1;
    out_ += std::to_string(num) + " 0 obj\n<< /Type /XRef /W [1 4 2] /Size " +
            std::to_string(size) + " /Length " + std::to_string(data.size()) + " " + extraDict +
            " >>\nstream\n" + data + "\nendstream\nendobj\n";
    return at;
  }
  void StartXRef(size_t at) { out_ += "startxref\n" + std::to_string(at) + "\n%%EOF\n"; }

  size_t Offset(int num) const { return offsets_.at(num); }
  size_t Size() const { return out_.size(); }
  const std::string& Text() const { return out_; }

 private:
  std::string out_;
  std::map<int, size_t> offsets_;
  std::map<int, int> gens_;
  std::map<int, std::pair<int, int>> compressed_;
};

// A catalogue (1), one /Pages node (2) with the extra entries given, and one
// page per entry string (3, 4, ...), with a classic table.
inline std::string MakePdf(const std::vector<std::string>& pages,
                           const std::string& pagesEntries = "") {
  PdfWriter w("%PDF-1.4\n");
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + i) + " 0 R ";
  w.Obj(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " " +
               pagesEntries + " >>");
  for (size_t i = 0; i < pages.size(); ++i)
    w.Obj(static_cast<int>(3 + i), "<< /Type /Page /Parent 2 0 R " + pages[i] + " >>");
  const size_t xref = w.XRefTable();
  w.Trailer("<< /Size " + std::to_string(pages.size() + 3) + " /Root 1 0 R >>", xref);
  return w.Text();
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
