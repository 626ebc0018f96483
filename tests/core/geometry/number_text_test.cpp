/*
 * Checks the conversion of decimal text to fixed-point and float values, and of floats back to
 * text. A fixed number is a signed integer plus an unsigned fraction in units of 2^-32, so
 * negative values are stored as the floor and a positive remainder. The tables concentrate on
 * malformed text, rounding and the limits of the integer range. The parsers take an explicit
 * length, and the table inputs are copied into buffers without a terminator to hold them to it.
 */
#include "engine/core/geometry/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/geometry/fixed_number.h"

namespace vz {
namespace {

constexpr uint32_t k2to31 = 0x80000000u;

TEST(FixedNumberTest, ParsesText) {
  // Each fraction digit adds a rounded weight. One tenth of 2^32 rounds to 429496730, so ".5"
  // gives 5 * 429496730 = 2^31 + 2 rather than 2^31. For "-0.5" the integer drops to -1 and the
  // fraction becomes 2^32 - (2^31 + 2) = 2^31 - 2. A second point or sign, or a letter, ends the
  // number, and what was read before it stands.
  struct Case {
    const char* text;
    int32_t integer;
    uint32_t fraction;
  } cases[] = {
      {"12.5", 12, k2to31 + 2},
      {"-0.5", -1, k2to31 - 2},
      {".25", 0, (1u << 30) + 1},
      {"-3", -3, 0},
      {"0.999999999", 0, 0xFFFFFFFCu},
      {"1.0000000001", 1, 0},  // the tenth fraction digit is ignored
      {"-", 0, 0},
      {"4.", 4, 0},
      {"", 0, 0},
      {"+7", 7, 0},
      {"-1.25", -2, 0xC0000000u - 1},  // floor and complement (weights are rounded)
      {"12abc", 12, 0},
      {"1.2.3", 1, 858993460},
      {"abc", 0, 0},
      {"--5", 0, 0},
      {"2147483647", INT32_MAX, 0},
      {"-2147483648", INT32_MIN, 0},
      // Whole numbers up to 2^32 - 1 keep their 32 bits; beyond, or with a fraction, they saturate.
      {"2147483648", INT32_MIN, 0},
      {"4294967292", -4, 0},
      {"4294967295", -1, 0},
      {"4294967296", INT32_MAX, 0},
      {"2147483648.5", INT32_MAX, 0},
      {"99999999999999999999.5", INT32_MAX, 0},
      {"-2147483649", INT32_MIN, 0},
      {"-2147483648.5", INT32_MIN, 0},
      {"-99999999999999999999", INT32_MIN, 0},
  };
  for (const Case& c : cases) {
    // An exact-size copy without terminator: the parser must stay inside it.
    std::vector<char> bytes(c.text, c.text + std::strlen(c.text));
    FixedNumber n = ParseFixedNumber(ByteStringView(bytes.data(), static_cast<int32_t>(bytes.size())));
    EXPECT_EQ(n.integer, c.integer) << c.text;
    EXPECT_EQ(n.fraction, c.fraction) << c.text;
  }
  // The nines show that both outputs are written even when the text has no fraction, and that null
  // text gives zero whatever its length.
  int32_t integer = 9;
  uint32_t fraction = 9;
  ParseFixedNumber("123.75", 2, integer, fraction);  // only the given length is read
  EXPECT_EQ(integer, 12);
  EXPECT_EQ(fraction, 0u);
  ParseFixedNumber(nullptr, 5, integer, fraction);
  EXPECT_EQ(integer, 0);
}

TEST(FixedNumberTest, ToFloat) {
  // The stored parts are -2 and about 0.75, which add up to -1.25.
  EXPECT_FLOAT_EQ(ParseFixedNumber("-1.25").ToFloat(), -1.25f);
  EXPECT_FLOAT_EQ(ParseFixedNumber("12.5").ToFloat(), 12.5f);
  EXPECT_FLOAT_EQ(FixedNumber::FromInt(-7).ToFloat(), -7.0f);
  // GetInteger returns the stored floor, so -0.5 gives -1 and not the 0 that truncation would
  // give.
  EXPECT_EQ(ParseFixedNumber("-0.5").GetInteger(), -1);
}

TEST(NumberTextTest, ParseFloat) {
  struct Case {
    const char* text;
    float want;
  } cases[] = {
      {"1.5", 1.5f}, {"-0.25", -0.25f}, {"12", 12.0f}, {".5", 0.5f}, {"", 0.0f},
      {"-", 0.0f},   {"+3.125", 3.125f}, {"100.", 100.0f},
  };
  for (const Case& c : cases) {
    std::vector<char> bytes(c.text, c.text + std::strlen(c.text));
    EXPECT_FLOAT_EQ(ParseFloat(ByteStringView(bytes.data(), static_cast<int32_t>(bytes.size()))),
                    c.want)
        << c.text;
  }
  // Three characters leave "12.", and a point without digits after it adds nothing.
  EXPECT_FLOAT_EQ(ParseFloat(ByteStringView("12.75", 3)), 12.0f);
}

TEST(NumberTextTest, FloatToString) {
  const float inf = std::numeric_limits<float>::infinity();
  // At most six fraction digits are written and trailing zeros are dropped, so 1e-7 becomes "0"
  // without a minus sign. The float nearest 123.456 is about 123.4560013, and that excess must not
  // show up as a sixth digit. The negative limit is -(2^63 - 1), one above INT64_MIN.
  struct Case {
    float in;
    const char* want;
  } cases[] = {
      {0.0f, "0"},
      {0.5f, "0.5"},
      {123.456f, "123.456"},
      {-2.0f, "-2"},
      {1.0f / 3, "0.333333"},
      {1e-7f, "0"},
      {-0.0000001f, "0"},
      {1234567.0f, "1234567"},
      {0.1f, "0.1"},
      {-0.0f, "0"},
      {-12.25f, "-12.25"},
      {0.000001f, "0.000001"},
      {2147483648.0f, "2147483648"},
      {1e10f, "10000000000"},
      // Beyond the int64 range the value saturates; NaN is written as 0.
      {3e38f, "9223372036854775807"},
      {-inf, "-9223372036854775807"},
      {std::numeric_limits<float>::quiet_NaN(), "0"},
  };
  for (const Case& c : cases) {
    ByteString s = FloatToString(c.in);
    EXPECT_EQ(std::string(s.c_str()), c.want) << c.in;
    char buffer[kFloatTextSize];
    // The returned count is the text length without a terminator.
    EXPECT_EQ(FloatToChars(c.in, buffer), static_cast<int32_t>(std::strlen(c.want)));
  }
}

}  // namespace
}  // namespace vz
