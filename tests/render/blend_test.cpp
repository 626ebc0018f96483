/*
 * Checks per-channel blending against hand-computed values, then sweeps modes and inputs for
 * results outside 0 to 255, and pins the soft-light lookup table to its two formulas.
 */
#include "engine/render/blend.h"

#include <cmath>

#include <gtest/gtest.h>

namespace vz {
namespace {

TEST(BlendChannelTest, ChannelValues) {
  struct Case {
    BlendMode mode;
    // Expected values carry truncated quotients: multiply of 100 and 100 is 10000 / 255 = 39, and
    // burn of 200 and 100 is 255 - 55 * 255 / 100 = 115.
    int b, s, expected;
  } cases[] = {
      {kBlendNormal, 10, 200, 200},      {kBlendUnsupported, 10, 200, 200},
      {kBlendMultiply, 255, 77, 77},     {kBlendMultiply, 100, 100, 39},
      {kBlendScreen, 0, 77, 77},         {kBlendScreen, 100, 100, 161},
      {kBlendOverlay, 100, 200, 156},    {kBlendOverlay, 200, 100, 189},
      {kBlendDarken, 10, 200, 10},       {kBlendLighten, 10, 200, 200},
      {kBlendColorDodge, 0, 255, 255},   {kBlendColorDodge, 100, 100, 164},
      {kBlendColorDodge, 200, 100, 255}, {kBlendColorBurn, 255, 0, 0},
      {kBlendColorBurn, 200, 100, 115},  {kBlendColorBurn, 50, 100, 0},
      {kBlendHardLight, 100, 127, 99},   // s = 127 multiplies: 2 * 100 * 127 / 255
      {kBlendHardLight, 100, 128, 101},  // s = 128 screens with 2s - 255 = 1
      {kBlendSoftLight, 100, 50, 64},    {kBlendSoftLight, 100, 200, 134},
      {kBlendSoftLight, 0, 255, 0},      {kBlendSoftLight, 255, 0, 255},
      {kBlendDifference, 10, 200, 190},  {kBlendDifference, 200, 10, 190},
      {kBlendExclusion, 100, 100, 122},  {kBlendExclusion, 255, 255, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlendChannel(c.mode, c.b, c.s), c.expected)
        << "mode " << c.mode << " b " << c.b << " s " << c.s;
  }
}

TEST(BlendChannelTest, ResultsStayInByteRange) {
  for (int mode = 0; mode <= 11; ++mode) {
    // Steps of 3 still land on both 0 and 255, since 255 = 85 * 3, so the extremes where dodge and
    // burn would divide by zero are included.
    for (int b = 0; b < 256; b += 3) {
      for (int s = 0; s < 256; s += 3) {
        const int v = BlendChannel(static_cast<BlendMode>(mode), b, s);
        // An assert ends the test at the first bad value instead of reporting up to 12 * 86 * 86
        // combinations.
        ASSERT_TRUE(v >= 0 && v <= 255) << mode << " " << b << " " << s << " -> " << v;
      }
    }
  }
}

TEST(SoftLightTableTest, TellingRowsAndBounds) {
  const int rows[][2] = {{0, 0},    {1, 3},     {8, 29},    {16, 53},   {32, 87},
                         {63, 126}, {64, 128},  {128, 181}, {254, 254}, {255, 255}};
  for (const auto& row : rows) EXPECT_EQ(SoftLightTable[row[0]], row[1]) << row[0];
  for (int i = 1; i < 64; ++i) {
    const double x = i / 255.0;
    const double d = 255 * (((16 * x - 12) * x + 4) * x);
    // The window accepts the cubic rounded down, with 0.04 of slack: at i = 1, d is about 3.95, so
    // 3 passes and 4 fails.
    EXPECT_GE(SoftLightTable[i], d - 0.96) << i;
    EXPECT_LE(SoftLightTable[i], d + 0.04) << i;
  }
  // From 64 on the entries follow the square root, rounded to nearest: 64 gives about 127.75,
  // hence 128.
  for (int i = 64; i < 256; ++i) {
    EXPECT_EQ(SoftLightTable[i], static_cast<int>(std::floor(255 * std::sqrt(i / 255.0) + 0.5)))
        << i;
  }
}

}  // namespace
}  // namespace vz
