#ifndef VZ_ENGINE_CORE_OBJECTS_PDF_NAME_H
#define VZ_ENGINE_CORE_OBJECTS_PDF_NAME_H

// A name object (without its slash, #xx escapes decoded) and the decoding of
// names as they stand in a file.

#include "engine/core/objects/pdf_object.h"

namespace vz {

class PdfName : public PdfObject {
 public:
  explicit PdfName(const ByteString& value) : PdfObject(ObjectKind::Name), value_(value) {}

  const ByteString& GetValue() const { return value_; }
  void SetValue(const ByteString& value) { value_ = value; }

 private:
  ByteString value_;
};

// Each '#' with two more bytes after it becomes one byte from those two hex
// digits; a '#' with fewer than two bytes after it ends the name.
ByteString DecodeName(ByteStringView name);
// The same; the string itself (shared) when it holds no '#'.
ByteString DecodeNameString(const ByteString& name);

}  // namespace vz

#endif
