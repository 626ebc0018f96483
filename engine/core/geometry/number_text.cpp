/*
 * Converts between floats and plain decimal text without exponents. FloatToChars scales the
 * magnitude to an integer, then prints whole part and remainder, using WriteUnsigned for the
 * former; FloatToString wraps it with a local buffer. ParseFloat goes the other way, digit by
 * digit.
 */
#include "engine/core/geometry/number_text.h"

#include <cmath>

#include "engine/core/geometry/numbers.h"

namespace vz {
namespace {

int64_t RoundNearest64(float value) {
  double x = value;
  return SaturateToInt64(x >= 0 ? x + 0.5 : x - 0.5);
}

}  // namespace

int32_t WriteUnsigned(uint64_t value, char* out) {
  char digits[24];
  int32_t n = 0;
  // Testing at the end lets 0 still produce one digit. No terminator is written.
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  for (int32_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  return n;
}

float ParseFloat(ByteStringView text) {
  const char* p = text.data();
  int32_t length = text.GetLength();
  int32_t i = 0;
  bool negative = false;
  if (length > 0 && (p[0] == '+' || p[0] == '-')) {
    negative = p[0] == '-';
    i = 1;
  }
  float whole = 0;
  for (; i < length && p[i] != '.'; ++i) whole = whole * 10 + static_cast<float>(p[i] - '0');
  float fraction = 0;
  if (i < length) {  // p[i] is the '.'
    float place = 1;
    for (++i; i < length; ++i) {
      place *= 0.1f;
      fraction += static_cast<float>(p[i] - '0') * place;
    }
  }
  float value = whole + fraction;
  return negative ? -value : value;
}

int32_t FloatToChars(float v, char* buffer) {
  if (v == 0 || std::isnan(v)) {
    buffer[0] = '0';
    buffer[1] = 0;
    return 1;
  }
  bool negative = v < 0;
  float magnitude = std::fabs(v);
  int64_t scale = 1;
  int64_t r = RoundNearest64(magnitude);
  // Scales by tens until r has six digits or scale reaches a million. 12.5 stops at r = 125000,
  // scale 10000.
  while (r < 100000 && scale < 1000000) {
    scale *= 10;
    r = RoundNearest64(static_cast<float>(scale) * magnitude);
  }
  // Tiny values end here, before the sign is written, so "-0" never appears.
  if (r == 0) {
    buffer[0] = '0';
    buffer[1] = 0;
    return 1;
  }
  int32_t n = 0;
  if (negative) buffer[n++] = '-';
  uint64_t ur = static_cast<uint64_t>(r);
  uint64_t us = static_cast<uint64_t>(scale);
  n += WriteUnsigned(ur / us, buffer + n);
  uint64_t rest = ur % us;
  if (rest) {
    buffer[n++] = '.';
    // Stopping when rest is 0 drops trailing zeros: 5000 of 10000 prints just "5".
    for (uint64_t place = us / 10; place && rest; place /= 10) {
      buffer[n++] = static_cast<char>('0' + rest / place);
      rest %= place;
    }
  }
  buffer[n] = 0;
  return n;
}

ByteString FloatToString(float v) {
  char buffer[kFloatTextSize];
  int32_t n = FloatToChars(v, buffer);
  return ByteString(buffer, n);
}

}  // namespace vz
