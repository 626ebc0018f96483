#ifndef VZ_ENGINE_CORE_OBJECTS_PDF_NUMBER_H
#define VZ_ENGINE_CORE_OBJECTS_PDF_NUMBER_H

// A number object, kept as 32.32 fixed point.

#include "engine/core/geometry/fixed_number.h"
#include "engine/core/objects/pdf_object.h"

namespace vz {

class PdfNumber : public PdfObject {
 public:
  explicit PdfNumber(int32_t value)
      : PdfObject(ObjectKind::Number), value_(FixedNumber::FromInt(value)) {}
  explicit PdfNumber(FixedNumber value) : PdfObject(ObjectKind::Number), value_(value) {}
  // Number text (sign, digits, point), parsed without floating point.
  explicit PdfNumber(ByteStringView text);

  FixedNumber GetFixed() const { return value_; }
  void SetFixed(FixedNumber value) { value_ = value; }
  // The floor of the value.
  int32_t GetIntegerValue() const { return value_.integer; }
  float GetFloatValue() const { return value_.ToFloat(); }
  bool IsInteger() const { return value_.fraction == 0; }
  // The value written as text.
  ByteString GetString() const;

 private:
  FixedNumber value_;
};

}  // namespace vz

#endif
