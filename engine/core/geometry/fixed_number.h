#ifndef VZ_ENGINE_CORE_GEOMETRY_FIXED_NUMBER_H
#define VZ_ENGINE_CORE_GEOMETRY_FIXED_NUMBER_H

// Signed 32.32 fixed point, the form PDF number objects and content operands are
// kept in until a float is needed: value = integer + fraction * 2^-32. A negative
// value with a fractional part has integer = floor(value) and the complement as
// fraction (-1.25 is integer -2, fraction 0.75 * 2^32).

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

struct FixedNumber {
  int32_t integer = 0;
  uint32_t fraction = 0;

  static FixedNumber FromInt(int32_t value) { return FixedNumber{value, 0}; }

  // integer + fraction * 2^-32 in single precision.
  float ToFloat() const;

  // floor(value): the integer part.
  int32_t GetInteger() const { return integer; }

  bool operator==(const FixedNumber& other) const {
    return integer == other.integer && fraction == other.fraction;
  }
  bool operator!=(const FixedNumber& other) const { return !(*this == other); }
};

// Parses decimal number text (optional sign, digits, optional '.' and up to nine
// fraction digits; the rest is ignored) with integer arithmetic only, reading
// only the length bytes given. An integer part beyond the int32 range saturates
// (to INT32_MAX or INT32_MIN, fraction 0). Text that is not a number gives 0.
void ParseFixedNumber(const char* text, int32_t length, int32_t& integer, uint32_t& fraction);
FixedNumber ParseFixedNumber(const char* text, int32_t length);
void ParseFixedNumber(ByteStringView text, int32_t& integer, uint32_t& fraction);
FixedNumber ParseFixedNumber(ByteStringView text);

}  // namespace vz

#endif
