#ifndef VZ_TESTS_CORE_PARSER_PARSER_TEST_SUPPORT_H
#define VZ_TESTS_CORE_PARSER_PARSER_TEST_SUPPORT_H

// Helpers for the parser tests: loading a document from bytes, reading files,
// a small writer of PDF files with exact cross-reference offsets, and a walk
// over a loaded document.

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

// A parser over its own copy of the bytes.
struct LoadedPdf {
  explicit LoadedPdf(std::string data, const std::string& password = std::string())
      : bytes(std::move(data)) {
    if (!password.empty())
      parser.SetPassword(ByteString(password.data(), static_cast<int32_t>(password.size())));
    result = parser.LoadDocument(
        MemoryFileAccess::Create(bytes.data(), static_cast<uint32_t>(bytes.size())));
  }
  Document* doc() const { return parser.GetDocument(); }
  int32_t Pages() const { return doc() ? doc()->CountPages() : -1; }

  std::string bytes;
  DocumentParser parser;
  int32_t result = -1;
};

// Writes PDF text with exact offsets. Objects are written as they are added;
// XRefTable / XRefStream / Trailer append cross-reference sections.
class PdfWriter {
 public:
  explicit PdfWriter(const std::string& header = "%PDF-1.7\n") : out_(header) {}

  size_t Obj(int num, const std::string& body, int gen = 0) {
    const size_t at = out_.size();
    offsets_[num] = at;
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
      std::snprintf(line, sizeof(line), "%010zu 00000 n\r\n", offsets_.at(n));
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
  std::map<int, std::pair<int, int>> compressed_;
};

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
