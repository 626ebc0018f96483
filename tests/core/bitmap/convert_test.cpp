/*
 * Checks pixel format conversion, both through the bitmap's own CloneConvert and ConvertFormat and
 * through the free function ConvertScanlines, which writes into a caller's buffer. Small hand-made
 * sources from Source pin the exact bytes of the supported pairs, while random bitmaps cover
 * refusals, offsets and plain copies. Refused conversions must leave the bitmap's buffer and
 * pixels as they were. The in-place tests also fix what happens to the palette and to buffers the
 * bitmap does not own.
 */
#include "engine/core/bitmap/convert.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tests/core/bitmap/bitmap_test_util.h"

namespace vz {
namespace {

using testing_util::Argb32;
using testing_util::BitmapPtr;
using testing_util::kAllFormats;
using testing_util::Make;
using testing_util::Pixel;

using Bytes = std::vector<uint8_t>;

// A 2 x 1 source of each interesting kind; pixel 1 is the "set"/index-7 pixel.
BitmapPtr Source(BitmapFormat format, bool palette) {
  BitmapPtr bitmap = Make(2, 1, format);
  uint8_t* row = bitmap->GetScanline(0);
  switch (format) {
    case BitmapFormat::OneBpp:
    case BitmapFormat::Mask1:
      // 0x40 is 0100 0000 and the highest bit is pixel 0, so pixel 0 is clear and pixel 1 is set.
      row[0] = 0x40;  // pixel 1 set
      if (palette) {
        bitmap->SetPaletteEntry(0, 0xFF0A141E);
        bitmap->SetPaletteEntry(1, 0x80336699);
      }
      break;
    case BitmapFormat::EightBpp:
      row[0] = 3;
      row[1] = 7;
      // Only entry 7 is changed. The cases below expect index 3 to come out as grey 3, so the
      // untouched entries must still form a grey ramp.
      if (palette) bitmap->SetPaletteEntry(7, 0xFF336699);
      break;
    case BitmapFormat::Rgb:
      // Bytes lie in memory as blue, green, red, so 99 66 33 is the colour 0x336699 that the
      // palettes above also use for pixel 1.
      memcpy(row, "\x01\x02\x03\x99\x66\x33", 6);
      break;
    case BitmapFormat::Rgb32:
      memcpy(row, "\x01\x02\x03\x04\x99\x66\x33\x44", 8);
      break;
    // The remaining formats keep the zeroed pixels from Make; no case below uses them as a source.
    default:
      break;
  }
  return bitmap;
}

TEST(BitmapConvert, PixelsOfEverySupportedPair) {
  // Pixels are listed in memory order, blue first. The paletted 92 is (59 * 102 + 30 * 51 + 11 *
  // 153) / 100 = 9231 / 100, truncated. Alpha is 255 where the source has none, but the 0x80 of a
  // palette entry and the fourth byte of an Rgb32 pixel are carried into Argb.
  struct Case {
    BitmapFormat dest;
    BitmapFormat source;
    bool palette;
    Bytes pixel0, pixel1;
  } cases[] = {
      {BitmapFormat::Mask8, BitmapFormat::Mask1, false, {0}, {255}},
      {BitmapFormat::Mask8, BitmapFormat::OneBpp, false, {0}, {255}},
      // grey = (59 g + 30 r + 11 b) / 100: (59*20 + 30*10 + 11*30) / 100 = 18
      {BitmapFormat::Mask8, BitmapFormat::OneBpp, true, {18}, {92}},
      {BitmapFormat::Mask8, BitmapFormat::EightBpp, false, {3}, {7}},
      {BitmapFormat::Mask8, BitmapFormat::EightBpp, true, {3}, {92}},
      {BitmapFormat::Rgb, BitmapFormat::OneBpp, false, {0, 0, 0}, {255, 255, 255}},
      {BitmapFormat::Rgb, BitmapFormat::OneBpp, true, {0x1E, 0x14, 0x0A}, {0x99, 0x66, 0x33}},
      {BitmapFormat::Rgb, BitmapFormat::EightBpp, false, {3, 3, 3}, {7, 7, 7}},
      {BitmapFormat::Rgb, BitmapFormat::EightBpp, true, {3, 3, 3}, {0x99, 0x66, 0x33}},
      {BitmapFormat::Rgb, BitmapFormat::Rgb32, false, {1, 2, 3}, {0x99, 0x66, 0x33}},
      {BitmapFormat::Argb, BitmapFormat::OneBpp, false, {0, 0, 0, 255}, {255, 255, 255, 255}},
      {BitmapFormat::Argb, BitmapFormat::OneBpp, true, {0x1E, 0x14, 0x0A, 0xFF},
       {0x99, 0x66, 0x33, 0x80}},
      {BitmapFormat::Rgb32, BitmapFormat::EightBpp, false, {3, 3, 3, 255}, {7, 7, 7, 255}},
      {BitmapFormat::Argb, BitmapFormat::EightBpp, true, {3, 3, 3, 255}, {0x99, 0x66, 0x33, 255}},
      {BitmapFormat::Argb, BitmapFormat::Rgb, false, {1, 2, 3, 255}, {0x99, 0x66, 0x33, 255}},
      {BitmapFormat::Rgb32, BitmapFormat::Rgb, false, {1, 2, 3, 255}, {0x99, 0x66, 0x33, 255}},
      {BitmapFormat::Argb, BitmapFormat::Rgb32, false, {1, 2, 3, 4}, {0x99, 0x66, 0x33, 0x44}},
  };
  for (const Case& c : cases) {
    BitmapPtr source = Source(c.source, c.palette);
    BitmapPtr converted(source->CloneConvert(c.dest));
    ASSERT_TRUE(converted) << static_cast<int>(c.dest) << " from " << static_cast<int>(c.source);
    EXPECT_EQ(converted->GetFormat(), c.dest);
    EXPECT_EQ(Pixel(converted.get(), 0, 0), c.pixel0)
        << static_cast<int>(c.dest) << " from " << static_cast<int>(c.source) << " " << c.palette;
    EXPECT_EQ(Pixel(converted.get(), 1, 0), c.pixel1)
        << static_cast<int>(c.dest) << " from " << static_cast<int>(c.source) << " " << c.palette;
  }
}

TEST(BitmapConvert, UnsupportedPairsFailAndLeaveTheBitmapAlone) {
  // Each pair is {dest, source}, the argument order of IsConversionSupported. A newly supported
  // conversion must be added here, or the loop below fails for it.
  const std::set<std::pair<BitmapFormat, BitmapFormat>> supported = {
      {BitmapFormat::Mask8, BitmapFormat::Mask1},    {BitmapFormat::Mask8, BitmapFormat::OneBpp},
      {BitmapFormat::Mask8, BitmapFormat::EightBpp}, {BitmapFormat::Rgb, BitmapFormat::OneBpp},
      {BitmapFormat::Rgb, BitmapFormat::EightBpp},   {BitmapFormat::Rgb, BitmapFormat::Rgb32},
      {BitmapFormat::Rgb32, BitmapFormat::OneBpp},   {BitmapFormat::Rgb32, BitmapFormat::EightBpp},
      {BitmapFormat::Rgb32, BitmapFormat::Rgb},      {BitmapFormat::Argb, BitmapFormat::OneBpp},
      {BitmapFormat::Argb, BitmapFormat::EightBpp},  {BitmapFormat::Argb, BitmapFormat::Rgb},
      {BitmapFormat::Argb, BitmapFormat::Rgb32},
  };
  std::mt19937 rng(1);
  for (BitmapFormat dest : kAllFormats) {
    for (BitmapFormat source : kAllFormats) {
      const bool expected = supported.count({dest, source}) > 0;
      EXPECT_EQ(IsConversionSupported(dest, source), expected)
          << static_cast<int>(dest) << " from " << static_cast<int>(source);
      // Equal formats are left out because converting to the format a bitmap already has succeeds,
      // although IsConversionSupported denies it.
      if (dest == source || expected) continue;
      BitmapPtr bitmap = Make(5, 3, source);
      testing_util::Fill(bitmap.get(), rng);
      BitmapPtr before(bitmap->Clone());
      // Comparing the address as well as the pixels catches a conversion that swaps in a new
      // buffer before it finds out that it has to fail.
      uint8_t* buffer = bitmap->GetBuffer();
      EXPECT_FALSE(bitmap->ConvertFormat(dest));
      EXPECT_EQ(bitmap->GetBuffer(), buffer);
      EXPECT_TRUE(testing_util::SamePixels(bitmap.get(), before.get()));
      EXPECT_EQ(bitmap->CloneConvert(dest), nullptr);
      IntRect clip{1, 1, 3, 3};
      EXPECT_EQ(bitmap->CloneConvert(dest, &clip), nullptr);
      uint8_t out[64];
      // The marker byte shows whether a refused call wrote to the start of the output.
      memset(out, 0xAB, sizeof(out));
      EXPECT_FALSE(ConvertScanlines(dest, out, 16, 2, 2, bitmap.get(), 0, 0));
      EXPECT_EQ(out[0], 0xAB);
    }
  }
}

TEST(BitmapConvert, ScanlinesFromAnOffsetAndOutOfRange) {
  std::mt19937 rng(9);
  // Column 10 is the third bit of the second byte, so the conversion has to start in the middle of
  // a byte. The window just fits: 10 + 19 = 29 columns and 1 + 3 = 4 rows. Each output row uses 19
  // of its 20 bytes.
  BitmapPtr bits = Make(29, 4, BitmapFormat::OneBpp);
  testing_util::Fill(bits.get(), rng);
  uint8_t out[3 * 20];
  ASSERT_TRUE(ConvertScanlines(BitmapFormat::Mask8, out, 20, 19, 3, bits.get(), 10, 1));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 19; ++x) {
      EXPECT_EQ(out[y * 20 + x], Pixel(bits.get(), 10 + x, 1 + y)[0] ? 255 : 0);
    }
  }
  // A window beyond the source is refused rather than read.
  EXPECT_FALSE(ConvertScanlines(BitmapFormat::Mask8, out, 20, 20, 3, bits.get(), 10, 1));
  // Rows 1 to 4 would need a height of 5, and on the next line column -1 lies before the row.
  EXPECT_FALSE(ConvertScanlines(BitmapFormat::Mask8, out, 20, 19, 4, bits.get(), 10, 1));
  EXPECT_FALSE(ConvertScanlines(BitmapFormat::Mask8, out, 20, 1, 1, bits.get(), -1, 0));
}

TEST(BitmapConvert, CloneConvertToTheOwnFormatCopies) {
  std::mt19937 rng(2);
  for (BitmapFormat format : kAllFormats) {
    BitmapPtr source = Make(9, 4, format);
    testing_util::Fill(source.get(), rng);
    BitmapPtr copy(source->CloneConvert(format));
    ASSERT_TRUE(copy);
    // Equal pixels are not enough: the copy needs a buffer of its own, or later writes to one
    // bitmap would show in the other.
    EXPECT_NE(copy->GetBuffer(), source->GetBuffer());
    EXPECT_TRUE(testing_util::SamePixels(copy.get(), source.get()));
  }
  BitmapPtr eight = Make(4, 4, BitmapFormat::EightBpp);
  // SamePixels ignores palettes, so the palette of a copy is checked here by itself.
  eight->SetPaletteEntry(1, 0xFF123456);
  BitmapPtr copy(eight->CloneConvert(BitmapFormat::EightBpp));
  EXPECT_EQ(copy->GetPaletteArgb(1), 0xFF123456u);  // the colours stay the same
  // The bitmap is 4 wide, so a clip that starts at x = 4 has nothing in common with it and no
  // bitmap comes back.
  IntRect miss{4, 0, 8, 4};
  EXPECT_EQ(eight->CloneConvert(BitmapFormat::Rgb, &miss), nullptr);
  IntRect part{1, 2, 3, 4};
  // The clip spans columns 1 to 2 and rows 2 to 3, as right and bottom are exclusive. Source pixel
  // (2, 3) therefore lands at (2 - 1, 3 - 2) = (1, 1) of the clipped result.
  eight->GetScanline(3)[2] = 1;
  BitmapPtr clipped(eight->CloneConvert(BitmapFormat::Argb, &part));
  ASSERT_TRUE(clipped);
  EXPECT_EQ(clipped->GetWidth(), 2);
  EXPECT_EQ(Argb32(clipped.get(), 1, 1), 0xFF123456u);
}

TEST(BitmapConvert, ConvertFormatInPlace) {
  BitmapPtr eight = Source(BitmapFormat::EightBpp, true);
  ASSERT_TRUE(eight->ConvertFormat(BitmapFormat::Mask8));
  EXPECT_EQ(eight->GetFormat(), BitmapFormat::Mask8);
  EXPECT_NE(eight->GetPalette(), nullptr);  // kept
  // Index 7 went through the palette before becoming a mask value: colour 0x336699 has grey 92.
  EXPECT_EQ(eight->GetScanline(0)[1], 92);

  BitmapPtr other = Source(BitmapFormat::EightBpp, true);
  ASSERT_TRUE(other->ConvertFormat(BitmapFormat::Rgb32));
  EXPECT_EQ(other->GetPalette(), nullptr);  // dropped
  // Two pixels of four bytes each: the pitch has to follow the new format.
  EXPECT_EQ(other->GetPitch(), 8);
  EXPECT_EQ(Argb32(other.get(), 1, 0), 0xFF336699u);

  // A two-entry palette does not describe 8-bit pixels: it goes.
  BitmapPtr bits = Source(BitmapFormat::OneBpp, true);
  ASSERT_TRUE(bits->ConvertFormat(BitmapFormat::Mask8));
  EXPECT_EQ(bits->GetPalette(), nullptr);
  EXPECT_EQ(bits->GetScanline(0)[1], 92);

  // An external buffer is replaced by an owned one.
  uint8_t memory[16] = {5, 6};
  // The bitmap works directly on the caller's array, with a pitch of 4 bytes for 2 pixels.
  // Three-byte pixels need 6 bytes a row, so the converted pixels cannot keep that layout.
  Bitmap external;
  ASSERT_TRUE(external.Create(2, 1, BitmapFormat::EightBpp, memory, 4));
  ASSERT_TRUE(external.ConvertFormat(BitmapFormat::Rgb));
  EXPECT_FALSE(external.IsExternal());
  EXPECT_EQ(Pixel(&external, 1, 0), (Bytes{6, 6, 6}));
  EXPECT_TRUE(external.ConvertFormat(BitmapFormat::Rgb));  // already there
}

}  // namespace
}  // namespace vz
