/*
 * Holds a true or false value as an integer that the constructor and the setter both reduce to 1
 * or 0.
 */
#ifndef VZ_ENGINE_CORE_OBJECTS_PDF_BOOLEAN_H
#define VZ_ENGINE_CORE_OBJECTS_PDF_BOOLEAN_H

#include "engine/core/objects/pdf_object.h"

namespace vz {

class PdfBoolean : public PdfObject {
 public:
  explicit PdfBoolean(bool value) : PdfObject(ObjectKind::Boolean), value_(value ? 1 : 0) {}

  bool GetValue() const { return value_ != 0; }
  void SetValue(bool value) { value_ = value ? 1 : 0; }

 private:
  int32_t value_;
};

}  // namespace vz

#endif
