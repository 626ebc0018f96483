#ifndef VZ_TESTS_PAGE_PAGE_TEST_SUPPORT_H
#define VZ_TESTS_PAGE_PAGE_TEST_SUPPORT_H

// Indirect objects from PDF text for page tests: 'n 0 obj' headers are found
// in the text and their objects parsed on request for a holder.

#include <map>
#include <string>

#include "engine/core/objects/document_parser_base.h"
#include "engine/core/objects/indirect_object_holder.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/syntax_vizezo.h"

namespace vz_test {

class TextObjects : public vz::DocumentParserBase {
 public:
  explicit TextObjects(const std::string& text)
      : text_(text), file_(text_.data(), static_cast<uint32_t>(text_.size())), holder_(this) {
    reader_.AttachFile(&file_, 0);
    for (size_t at = text_.find(" obj"); at != std::string::npos; at = text_.find(" obj", at + 1)) {
      size_t start = text_.rfind('\n', at);
      start = start == std::string::npos ? 0 : start + 1;
      offsets_[static_cast<uint32_t>(std::stoul(text_.substr(start)))] =
          static_cast<int32_t>(start);
    }
  }
  virtual ~TextObjects() = default;

  vz::IndirectObjectHolder* Holder() { return &holder_; }
  vz::PdfDictionary* Dict(uint32_t num) {
    vz::PdfObject* object = holder_.GetIndirectObject(num);
    return object ? object->GetDict() : nullptr;
  }

  uint32_t GetRootObjNum() override { return 0; }
  uint32_t GetInfoObjNum() override { return 0; }
  vz::PdfObject* ParseIndirectObject(vz::IndirectObjectHolder* holder, uint32_t num) override {
    auto it = offsets_.find(num);
    if (it == offsets_.end()) return nullptr;
    const int32_t saved = reader_.GetPos();
    reader_.SetPos(it->second);
    bool isNumber = false;
    const uint32_t objNum = static_cast<uint32_t>(reader_.ReadNumber());
    const uint32_t genNum = static_cast<uint32_t>(reader_.ReadNumber());
    vz::PdfObject* object = nullptr;
    if (reader_.GetNextWord(isNumber) == "obj") object = reader_.ReadObject(holder, objNum, genNum);
    reader_.SetPos(saved);
    return object;
  }
  int32_t GetLastObjNum() override {
    return offsets_.empty() ? 0 : static_cast<int32_t>(offsets_.rbegin()->first);
  }
  vz::PdfArray* GetIDArray() override { return nullptr; }
  vz::PdfDictionary* GetEncryptDict() override { return nullptr; }
  uint32_t GetPermissions() override { return 0xFFFFFFFFu; }
  bool IsOwner() override { return true; }
  vz::ByteString GetFilePath() override { return vz::ByteString(); }
  bool IsFormStream(uint32_t, bool&) override { return false; }
  void DeleteIndirectObject(uint32_t) override {}

 private:
  std::string text_;
  vz::MemoryFileAccess file_;
  vz::SyntaxVizezo reader_;
  std::map<uint32_t, int32_t> offsets_;
  vz::IndirectObjectHolder holder_;
};

}  // namespace vz_test

#endif
