#ifndef VZ_ENGINE_CORE_GEOMETRY_NUMBER_TEXT_H
#define VZ_ENGINE_CORE_GEOMETRY_NUMBER_TEXT_H

// Conversions between decimal text and floats. ParseFixedNumber (the integer-only
// parser of PDF numbers) is in fixed_number.h.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/geometry/fixed_number.h"

namespace vz {

// Number text (optional sign, digits, at most one '.') to float; characters
// other than digits are not expected and are read as if they were. Reads only
// inside the view.
float ParseFloat(ByteStringView text);

// Room FloatToChars needs, terminator included.
constexpr int32_t kFloatTextSize = 32;

// Writes v with at least six significant digits (scaled by at most 10^6, so
// magnitudes below 5e-7 give "0") and no trailing zeros: 0.5 -> "0.5",
// 1.0f / 3 -> "0.333333", -2 -> "-2". Magnitudes beyond the int64 range
// saturate; NaN gives "0". Returns the length written (without the NUL).
int32_t FloatToChars(float v, char* buffer);
ByteString FloatToString(float v);

// Writes value in decimal digits (no terminator); returns how many.
int32_t WriteUnsigned(uint64_t value, char* out);

}  // namespace vz

#endif
