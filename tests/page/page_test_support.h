#ifndef VZ_TESTS_PAGE_PAGE_TEST_SUPPORT_H
#define VZ_TESTS_PAGE_PAGE_TEST_SUPPORT_H

// Indirect objects from PDF text for page tests: the object tests' text
// parser with a holder of its own.

#include <string>

#include "engine/core/objects/indirect_object_holder.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "tests/core/objects/object_test_support.h"
#include "tests/support/small_pdf.h"

namespace vz_test {

// The text of indirect object num holding body.
inline std::string ObjectText(int num, const std::string& body) {
  return std::to_string(num) + " 0 obj\n" + body + "\nendobj\n";
}

class TextObjects : public vz::testing_support::TextParser {
 public:
  explicit TextObjects(const std::string& text) : TextParser(text), holder_(this) {}

  vz::IndirectObjectHolder* Holder() { return &holder_; }
  vz::PdfDictionary* Dict(uint32_t num) {
    vz::PdfObject* object = holder_.GetIndirectObject(num);
    return object ? object->GetDict() : nullptr;
  }

 private:
  vz::IndirectObjectHolder holder_;
};

}  // namespace vz_test

#endif
