#ifndef VZ_TESTS_CORE_OBJECTS_OBJECT_TEST_SUPPORT_H
#define VZ_TESTS_CORE_OBJECTS_OBJECT_TEST_SUPPORT_H

// Helpers shared by the object tests: a reader over PDF text, and a small
// parser that finds 'n g obj' headers in that text and parses objects for an
// IndirectObjectHolder.

#include <map>
#include <string>

#include "engine/core/objects/document_parser_base.h"
#include "engine/core/objects/indirect_object_holder.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/owned_object.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/syntax_reader.h"

namespace vz {
namespace testing_support {

// A reader over its own copy of text.
struct TextReader {
  explicit TextReader(const std::string& text)
      : bytes(text), file(bytes.data(), static_cast<uint32_t>(bytes.size())) {
    reader.AttachFile(&file, 0);
  }
  PdfObject* Read(IndirectObjectHolder* holder = nullptr) {
    return reader.ReadObject(holder, 0, 0);
  }

  std::string bytes;
  MemoryFileAccess file;
  SyntaxReader reader;
};

// Parses objects out of PDF text by the offsets of their headers; counts the
// requests it gets.
class TextParser : public DocumentParserBase {
 public:
  explicit TextParser(const std::string& text)
      : text_(text), file_(text_.data(), static_cast<uint32_t>(text_.size())) {
    reader_.AttachFile(&file_, 0);
    for (size_t at = text_.find(" obj"); at != std::string::npos; at = text_.find(" obj", at + 1)) {
      // Back over "<num> <gen>".
      size_t start = text_.rfind('\n', at);
      start = start == std::string::npos ? 0 : start + 1;
      const uint32_t num = static_cast<uint32_t>(std::stoul(text_.substr(start)));
      offsets_[num] = static_cast<int32_t>(start);
    }
  }
  virtual ~TextParser() = default;

  SyntaxReader& Reader() { return reader_; }
  int Requests(uint32_t num) const {
    auto it = requests_.find(num);
    return it == requests_.end() ? 0 : it->second;
  }

  uint32_t GetRootObjNum() override { return 0; }
  uint32_t GetInfoObjNum() override { return 0; }
  PdfObject* ParseIndirectObject(IndirectObjectHolder* holder, uint32_t num) override {
    ++requests_[num];
    auto it = offsets_.find(num);
    if (it == offsets_.end()) return nullptr;
    const int32_t saved = reader_.GetPos();
    reader_.SetPos(it->second);
    PdfObject* object = nullptr;
    bool isNumber = false;
    const uint32_t objNum = static_cast<uint32_t>(reader_.ReadNumber());
    const uint32_t genNum = static_cast<uint32_t>(reader_.ReadNumber());
    if (reader_.GetNextWord(isNumber) == "obj") object = reader_.ReadObject(holder, objNum, genNum);
    reader_.SetPos(saved);
    return object;
  }
  int32_t GetLastObjNum() override {
    return offsets_.empty() ? 0 : static_cast<int32_t>(offsets_.rbegin()->first);
  }
  PdfArray* GetIDArray() override { return nullptr; }
  PdfDictionary* GetEncryptDict() override { return nullptr; }
  uint32_t GetPermissions() override { return 0xFFFFFFFFu; }
  bool IsOwner() override { return true; }
  ByteString GetFilePath() override { return ByteString(); }
  bool IsFormStream(uint32_t, bool&) override { return false; }
  void DeleteIndirectObject(uint32_t) override {}

 private:
  std::string text_;
  MemoryFileAccess file_;
  SyntaxReader reader_;
  std::map<uint32_t, int32_t> offsets_;
  std::map<uint32_t, int> requests_;
};

inline std::string Str(const ByteString& s) {
  return std::string(s.c_str(), static_cast<size_t>(s.GetLength()));
}

}  // namespace testing_support
}  // namespace vz

#endif
