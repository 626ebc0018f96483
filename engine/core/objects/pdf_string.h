#ifndef VZ_ENGINE_CORE_OBJECTS_PDF_STRING_H
#define VZ_ENGINE_CORE_OBJECTS_PDF_STRING_H

// A string object: its bytes (after decryption), not text.

#include "engine/core/objects/pdf_object.h"

namespace vz {

class PdfString : public PdfObject {
 public:
  explicit PdfString(const ByteString& value) : PdfObject(ObjectKind::String), value_(value) {}

  const ByteString& GetValue() const { return value_; }
  void SetValue(const ByteString& value) { value_ = value; }

 private:
  ByteString value_;
};

}  // namespace vz

#endif
