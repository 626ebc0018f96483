/*
 * Composites tiny bitmaps with CompositeBitmap, CompositeMask and FillRect, and compares single
 * pixels with values worked out by hand. A test fills a destination, changes it in place with one
 * of these calls and reads it back, through Argb32 as one 32-bit value or through Pixel as raw
 * bytes. The cases cover the blending arithmetic, what the different destination formats store,
 * and how clip regions and bitmap edges limit the drawn area. The expected numbers depend on the
 * rounding, so a change of rounding in the engine shows up here.
 */
#include "engine/render/composite.h"

#include <gtest/gtest.h>

#include "engine/render/blend.h"
#include "engine/render/clip_region.h"
#include "tests/render/render_test_util.h"

namespace vz {
namespace {

using testing_util::Argb32;
using testing_util::BitmapPtr;
using testing_util::Make;
using testing_util::MakeFilled;
using testing_util::MakeMask;
using testing_util::Pixel;

// The half-transparent red leaves 255 * 127 / 255 = 127 (0x7F) of the white in green and blue.
// Multiply gives 128 * 128 / 255 = 64 (0x40). In the last case the united alpha is 128 + 128 - 64
// = 192, and the source's share is 128 * 255 / 192 = 170, so red becomes 170 (0xAA) and blue keeps
// 255 - 170 = 85 (0x55).
TEST(CompositeBitmapTest, ArgbOntoArgbGeneralRule) {
  struct Case {
    uint32_t dest, source;
    BlendMode blend;
    uint32_t expected;
  } cases[] = {
      // Onto a transparent pixel the source is taken as it is.
      {0x00000000, 0x80FF0000, kBlendNormal, 0x80FF0000},
      // Half-transparent red onto opaque white.
      {0xFFFFFFFF, 0x80FF0000, kBlendNormal, 0xFFFF7F7F},
      // A transparent source changes nothing.
      {0xFF123456, 0x00FF0000, kBlendMultiply, 0xFF123456},
      // Opaque Multiply: the product per channel.
      {0xFF808080, 0xFF808080, kBlendMultiply, 0xFF404040},
      // Alpha 128 over alpha 128: a' = 192, g = 170.
      {0x800000FF, 0x80FF0000, kBlendNormal, 0xC0AA0055},
  };
  for (const Case& c : cases) {
    // Compositing writes into the destination, so a fresh pair of bitmaps keeps one case from
    // feeding the next.
    BitmapPtr dest = MakeFilled(1, 1, BitmapFormat::Argb, c.dest);
    BitmapPtr source = MakeFilled(1, 1, BitmapFormat::Argb, c.source);
    CompositeBitmap(dest.get(), 0, 0, 1, 1, source.get(), 0, 0, c.blend, nullptr);
    EXPECT_EQ(Argb32(dest.get(), 0, 0), c.expected) << std::hex << c.dest << " " << c.source;
  }
}

TEST(CompositeBitmapTest, OpaqueDestinationsKeepTheirFourthByte) {
  // The top byte 0x11 is a marker: it must come back unchanged, where an Argb destination would
  // hold the resulting alpha.
  BitmapPtr dest = MakeFilled(3, 1, BitmapFormat::Rgb32, 0x11808080);
  // Rgb has no alpha byte, so this source counts as opaque and the colour is the plain product,
  // 128 * 128 / 255 = 64 (0x40).
  BitmapPtr source = MakeFilled(3, 1, BitmapFormat::Rgb, 0xFF808080);
  CompositeBitmap(dest.get(), 0, 0, 3, 1, source.get(), 0, 0, kBlendMultiply, nullptr);
  EXPECT_EQ(Argb32(dest.get(), 1, 0), 0x11404040u);
  // Half-covered Argb source, Normal.
  BitmapPtr argb = MakeFilled(3, 1, BitmapFormat::Argb, 0x80FFFFFF);
  // White at alpha 128 over black gives 255 * 128 / 255 = 128. Reading the last of three pixels
  // also checks the step of three bytes per pixel along the row.
  BitmapPtr black = MakeFilled(3, 1, BitmapFormat::Rgb, 0xFF000000);
  CompositeBitmap(black.get(), 0, 0, 3, 1, argb.get(), 0, 0, kBlendNormal, nullptr);
  EXPECT_EQ(Pixel(black.get(), 2, 0), (std::vector<uint8_t>{128, 128, 128}));
}

TEST(CompositeBitmapTest, ClipBoxAndMaskLimitTheSource) {
  BitmapPtr dest = MakeFilled(8, 8, BitmapFormat::Rgb, 0xFF000000);
  BitmapPtr white = MakeFilled(8, 8, BitmapFormat::Rgb, 0xFFFFFFFF);
  // The 4 x 4 mask placed at (2, 2) narrows the clip box to columns and rows 2 to 5. Destination
  // pixel (x, y) therefore takes its coverage from mask pixel (x - 2, y - 2).
  ClipRegion clip(8, 8);
  BitmapRef mask = MakeMask(4, 4, 128);
  // Two corner values differ from the remaining 128, so a mask read at the wrong offset shows: (2,
  // 2) must be fully white and (3, 2) must stay black.
  mask->GetScanline(0)[0] = 255;
  mask->GetScanline(0)[1] = 0;
  clip.IntersectMask(2, 2, mask);
  // The rectangle is larger than both bitmaps: it is cut, never read beyond.
  CompositeBitmap(dest.get(), -3, -3, 20, 20, white.get(), -3, -3, kBlendNormal, &clip);
  EXPECT_EQ(Pixel(dest.get(), 1, 1)[0], 0);  // outside the clip box
  EXPECT_EQ(Pixel(dest.get(), 2, 2)[0], 255);
  EXPECT_EQ(Pixel(dest.get(), 3, 2)[0], 0);
  EXPECT_EQ(Pixel(dest.get(), 4, 4)[0], 128);
  // Column and row 6 are the first beyond the box, since 2 + 4 = 6.
  EXPECT_EQ(Pixel(dest.get(), 6, 6)[0], 0);
}

TEST(CompositeBitmapTest, EightBitDestinations) {
  // Palette entries become grey levels.
  BitmapPtr grey = Make(2, 1, BitmapFormat::EightBpp);
  BitmapPtr indexed = Make(2, 1, BitmapFormat::EightBpp);
  indexed->SetPaletteEntry(1, 0xFFFF0000);   // red: grey 76
  indexed->SetPaletteEntry(2, 0xFF00FF00);   // green: grey 150
  // The bytes are palette indices, not levels. If the palette were ignored, the results would be 1
  // and 2 instead of 76 and 150, which are about 30 and 59 percent of 255.
  indexed->GetScanline(0)[0] = 1;
  indexed->GetScanline(0)[1] = 2;
  CompositeBitmap(grey.get(), 0, 0, 2, 1, indexed.get(), 0, 0, kBlendNormal, nullptr);
  EXPECT_EQ(Pixel(grey.get(), 0, 0)[0], 76);
  EXPECT_EQ(Pixel(grey.get(), 1, 0)[0], 150);

  // A Mask8 destination under an opaque source is covered throughout the
  // clipped rectangle.
  BitmapPtr coverage = Make(6, 6, BitmapFormat::Mask8);
  // The source is black and the mode is Multiply, yet the result must be 255: a Mask8 destination
  // records coverage, and neither the colour nor the blend mode lowers it.
  BitmapPtr rgb = MakeFilled(6, 6, BitmapFormat::Rgb, 0xFF000000);
  ClipRegion clip(6, 6);
  // The right and bottom edges are exclusive: (3, 3) is the last covered pixel and (4, 4) is
  // already outside.
  clip.IntersectRect(IntRect{1, 1, 4, 4});
  CompositeBitmap(coverage.get(), 0, 0, 6, 6, rgb.get(), 0, 0, kBlendMultiply, &clip);
  EXPECT_EQ(Pixel(coverage.get(), 0, 0)[0], 0);
  EXPECT_EQ(Pixel(coverage.get(), 1, 1)[0], 255);
  EXPECT_EQ(Pixel(coverage.get(), 3, 3)[0], 255);
  EXPECT_EQ(Pixel(coverage.get(), 4, 4)[0], 0);

  // Coverages unite: 128 with 128 gives 192.
  BitmapPtr half = MakeFilled(1, 1, BitmapFormat::Argb, 0x80000000);
  BitmapPtr m = MakeFilled(1, 1, BitmapFormat::Mask8, 0x80000000);
  // The starting coverage is written directly, so the case does not depend on how a fill colour is
  // turned into a Mask8 value. The union is then 128 + 128 - 128 * 128 / 255 = 192.
  m->GetScanline(0)[0] = 128;
  CompositeBitmap(m.get(), 0, 0, 1, 1, half.get(), 0, 0, kBlendNormal, nullptr);
  EXPECT_EQ(Pixel(m.get(), 0, 0)[0], 192);
}

TEST(CompositeMaskTest, OneBitMaskSetsExactlyItsBits) {
  BitmapPtr dest = MakeFilled(8, 1, BitmapFormat::Argb, 0x00000000);
  BitmapPtr mask = Make(8, 1, BitmapFormat::Mask1);
  mask->GetScanline(0)[0] = 0xA5;  // 1010 0101
  CompositeMask(dest.get(), 0, 0, 8, 1, mask.get(), 0xFF00FF00, 0, 0, kBlendNormal, nullptr);
  for (int x = 0; x < 8; ++x) {
    // Column 0 is matched with the top bit, so columns 0, 2, 5 and 7 are set. The clear bits must
    // leave the transparent pixel at 0, not paint a background.
    const bool set = (0xA5 >> (7 - x)) & 1;
    EXPECT_EQ(Argb32(dest.get(), x, 0), set ? 0xFF00FF00u : 0u) << x;
  }
}

// The expected bytes are in memory order: blue, green, red, then the fourth byte if the format has
// one. On opaque formats the coverage mixes the colour into the backdrop. On the transparent Argb
// pixel the colour stays full red and the coverage becomes the alpha, 128. Mask8 takes 128 even
// from black, since the colour's alpha alone counts there, while Rgb32 keeps its 0x33.
TEST(CompositeMaskTest, CoverageScalesTheColourPerDestination) {
  BitmapRef mask = MakeMask(1, 1, 128);
  struct Case {
    BitmapFormat format;
    uint32_t dest;
    uint32_t colour;
    std::vector<uint8_t> expected;
  } cases[] = {
      {BitmapFormat::Rgb, 0xFF000000, 0xFFFFFFFF, {128, 128, 128}},
      {BitmapFormat::Rgb32, 0x33000000, 0xFFFFFFFF, {128, 128, 128, 0x33}},
      {BitmapFormat::Argb, 0x00000000, 0xFFFF0000, {0, 0, 255, 128}},
      {BitmapFormat::Mask8, 0, 0xFF000000, {128}},
      {BitmapFormat::EightBpp, 0, 0xFFFFFFFF, {128}},
      // Alpha 0 paints nothing.
      {BitmapFormat::Rgb, 0xFF000000, 0x00FFFFFF, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    BitmapPtr dest = MakeFilled(1, 1, c.format, c.dest);
    // One-byte formats are set to zero by hand, so their start value does not rest on how
    // MakeFilled converts a colour.
    if (c.format == BitmapFormat::Mask8 || c.format == BitmapFormat::EightBpp) {
      dest->GetScanline(0)[0] = 0;
    }
    CompositeMask(dest.get(), 0, 0, 1, 1, mask.Get(), c.colour, 0, 0, kBlendNormal, nullptr);
    EXPECT_EQ(Pixel(dest.get(), 0, 0), c.expected) << std::hex << static_cast<int>(c.format);
  }
  // With a clip mask of 128 too: 255 * 128 * 128 / 65025 = 64.
  BitmapPtr dest = MakeFilled(1, 1, BitmapFormat::Rgb, 0xFF000000);
  ClipRegion clip(1, 1);
  // The two coverages multiply; taking the smaller one would give 128 here.
  clip.IntersectMask(0, 0, MakeMask(1, 1, 128));
  CompositeMask(dest.get(), 0, 0, 1, 1, mask.Get(), 0xFFFFFFFF, 0, 0, kBlendNormal, &clip);
  EXPECT_EQ(Pixel(dest.get(), 0, 0)[0], 64);
}

TEST(FillRectTest, AlphaAndFormats) {
  BitmapPtr rgb32 = MakeFilled(4, 4, BitmapFormat::Rgb32, 0x00000000);
  // The arguments are left, top, width and height, so the fill covers columns and rows 1 and 2,
  // and (3, 3) stays 0.
  FillRect(rgb32.get(), 1, 1, 2, 2, 0xFF112233);
  EXPECT_EQ(Argb32(rgb32.get(), 1, 1), 0xFF112233u);  // the alpha byte is stored too
  EXPECT_EQ(Argb32(rgb32.get(), 3, 3), 0u);
  FillRect(rgb32.get(), 0, 0, 4, 4, 0x00FFFFFF);  // alpha 0: nothing
  EXPECT_EQ(Argb32(rgb32.get(), 0, 0), 0u);
  // Far outside or overflowing rectangles are cut to the bitmap.
  FillRect(rgb32.get(), INT32_MAX - 1, 0, INT32_MAX, 4, 0xFFFFFFFF);
  // The right edge is -10 + INT32_MAX, which still fits, and the cut rectangle is the whole
  // bitmap. The call before it starts far to the right of column 0, so the white read at (0, 0)
  // comes from this one.
  FillRect(rgb32.get(), -10, -10, INT32_MAX, INT32_MAX, 0xFFFFFFFF);
  EXPECT_EQ(Argb32(rgb32.get(), 0, 0), 0xFFFFFFFFu);

  BitmapPtr argb = MakeFilled(1, 1, BitmapFormat::Argb, 0xFFFFFFFF);
  // On Argb a half-transparent fill blends like a composited source, with the same result as red
  // onto white in the first test.
  FillRect(argb.get(), 0, 0, 1, 1, 0x80FF0000);
  EXPECT_EQ(Argb32(argb.get(), 0, 0), 0xFFFF7F7Fu);
  BitmapPtr grey = Make(1, 1, BitmapFormat::EightBpp);
  // A fill colour is turned into grey just like a palette entry: pure green gives 150 again.
  FillRect(grey.get(), 0, 0, 1, 1, 0xFF00FF00);
  EXPECT_EQ(Pixel(grey.get(), 0, 0)[0], 150);
}

}  // namespace
}  // namespace vz
