/*
 * Reads number text into fixed point and writes the value back by way of a float.
 */
#include "engine/core/objects/pdf_number.h"

#include "engine/core/geometry/number_text.h"

namespace vz {

PdfNumber::PdfNumber(ByteStringView text)
    : PdfObject(ObjectKind::Number), value_(ParseFixedNumber(text.data(), text.GetLength())) {}

ByteString PdfNumber::GetString() const { return FloatToString(value_.ToFloat()); }

}  // namespace vz
