#include "engine/core/geometry/fixed_number.h"

#include <climits>

namespace vz {
namespace {

// 2^32 / 10^k rounded, for k = 1 .. 9.
constexpr uint32_t kFractionWeights[9] = {429496730, 42949673, 4294967, 429497, 42950,
                                          4295,      429,      43,      4};

// Beneath the objects folder, so without its character classes.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

float FixedNumber::ToFloat() const {
  return static_cast<float>(integer) +
         static_cast<float>(fraction) * (1.0f / 4294967296.0f);
}

void ParseFixedNumber(const char* text, int32_t length, int32_t& integer, uint32_t& fraction) {
  integer = 0;
  fraction = 0;
  if (!text || length <= 0) return;
  int32_t i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  // The magnitude is capped just above the uint32 range; larger numbers saturate
  // instead of wrapping into unrelated values.
  constexpr uint64_t kCap = uint64_t(1) << 31;
  constexpr uint64_t kUnsignedCap = uint64_t(1) << 32;
  uint64_t magnitude = 0;
  for (; i < length && IsDigit(text[i]); ++i) {
    if (magnitude < kUnsignedCap) magnitude = magnitude * 10 + static_cast<uint32_t>(text[i] - '0');
  }
  if (!negative && magnitude > uint64_t(INT32_MAX)) {
    // Writers put 32-bit flag words (the permissions "P") unsigned: a whole number
    // up to 2^32 - 1 keeps its 32 bits, as the signed value with the same bits.
    bool whole = i >= length || text[i] != '.';
    if (!whole) {
      whole = true;
      for (int32_t k = i + 1; k < length && IsDigit(text[k]); ++k) {
        if (text[k] != '0') whole = false;
      }
    }
    integer = (magnitude < kUnsignedCap && whole)
                  ? static_cast<int32_t>(static_cast<uint32_t>(magnitude))
                  : INT32_MAX;
    return;
  }
  if (negative && magnitude >= kCap) {
    integer = INT32_MIN;
    return;
  }
  uint32_t frac = 0;
  if (i < length && text[i] == '.') {
    ++i;
    for (int k = 0; k < 9 && i < length && IsDigit(text[i]); ++k, ++i) {
      frac += static_cast<uint32_t>(text[i] - '0') * kFractionWeights[k];
    }
  }
  int64_t whole = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  if (negative && frac != 0) {
    if (whole == INT32_MIN) {  // floor would leave the range: clamp
      integer = INT32_MIN;
      return;
    }
    whole -= 1;
    frac = static_cast<uint32_t>(0u - frac);
  }
  integer = static_cast<int32_t>(whole);
  fraction = frac;
}

FixedNumber ParseFixedNumber(const char* text, int32_t length) {
  FixedNumber number;
  ParseFixedNumber(text, length, number.integer, number.fraction);
  return number;
}

void ParseFixedNumber(ByteStringView text, int32_t& integer, uint32_t& fraction) {
  ParseFixedNumber(text.data(), text.GetLength(), integer, fraction);
}

FixedNumber ParseFixedNumber(ByteStringView text) {
  return ParseFixedNumber(text.data(), text.GetLength());
}

}  // namespace vz
