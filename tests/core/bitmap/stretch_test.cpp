/*
 * Checks image scaling at three levels: the WeightTable that says how much each source pixel adds
 * to a destination pixel, StretchTo, which returns a new bitmap, and StretchBitmap, which fills a
 * given one. Negative lengths mean mirroring throughout. Weights are fixed point with 65536 as
 * one, and exact tables come first, followed by sums and ranges over many lengths. The stretch
 * tests then compare pixels with known colours, with mirrored sources or with a larger stretch,
 * mostly under both flag values 0 and 1. Random tests use fixed seeds, so a failure can be
 * repeated.
 */
#include "engine/core/bitmap/stretch.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/core/bitmap/bitmap_test_util.h"

namespace vz {
namespace {

using testing_util::Argb32;
using testing_util::BitmapPtr;
using testing_util::kAllFormats;
using testing_util::Make;
using testing_util::Pixel;

// One destination pixel's share of the table: weights[i] belongs to source pixel first + i.
struct Entry {
  int first;
  std::vector<int32_t> weights;
};

// Flattens a table for comparison. GetDestEnd is exclusive while GetLast is inclusive, and the
// weights of x are indexed from GetFirst(x), not from source pixel 0.
std::vector<Entry> Entries(const WeightTable& table) {
  std::vector<Entry> out;
  for (int x = table.GetDestFirst(); x < table.GetDestEnd(); ++x) {
    Entry e{table.GetFirst(x), {}};
    for (int s = table.GetFirst(x); s <= table.GetLast(x); ++s) {
      e.weights.push_back(table.GetWeights(x)[s - table.GetFirst(x)]);
    }
    out.push_back(e);
  }
  return out;
}

TEST(WeightTableTest, Cases) {
  // When enlarging 2 to 4, destination pixel 1 has its centre at 1.5 * 2 / 4 = 0.75. That is 0.25
  // from the centre of source pixel 0 at 0.5, so pixel 0 gets 0.75 * 65536 = 49152 and pixel 1 the
  // other 16384. Pixel 0 at 0.25 lies before the first centre and takes source pixel 0 whole. When
  // reducing, weights follow the covered length: for 5 to 2 a full pixel is 65536 / 2.5 = 26214.4
  // and the shared half 13107.2, with the rounding spread so that 26214 + 26215 + 13107 = 65536.
  struct Case {
    int destLength, destFirst, destEnd, srcLength, srcFirst, srcEnd;
    std::vector<Entry> expected;
  } cases[] = {
      // Enlarging 2 -> 4: positions 0.25, 0.75, 1.25, 1.75.
      {4, 0, 4, 2, 0, 2, {{0, {65536}}, {0, {49152, 16384}}, {0, {16384, 49152}}, {1, {65536}}}},
      // Mirrored.
      {-4, 0, 4, 2, 0, 2, {{1, {65536}}, {0, {16384, 49152}}, {0, {49152, 16384}}, {0, {65536}}}},
      // Part of the range only.
      {4, 1, 3, 2, 0, 2, {{0, {49152, 16384}}, {0, {16384, 49152}}}},
      // Reducing 4 -> 2 averages pairs.
      {2, 0, 2, 4, 0, 4, {{0, {32768, 32768}}, {2, {32768, 32768}}}},
      {-2, 0, 2, 4, 0, 4, {{2, {32768, 32768}}, {0, {32768, 32768}}}},
      // Thirds add up to exactly one.
      {1, 0, 1, 3, 0, 3, {{0, {21845, 21846, 21845}}}},
      // 5 -> 2: 2.5 source pixels each, the middle one shared.
      {2, 0, 2, 5, 0, 5, {{0, {26214, 26215, 13107}}, {2, {13107, 26215, 26214}}}},
      // Same length: identity.
      {3, 0, 3, 3, 0, 3, {{0, {65536}}, {1, {65536}}, {2, {65536}}}},
      // Weights only inside the source range given.
      {4, 0, 4, 2, 1, 2, {{1, {65536}}, {1, {65536}}, {1, {65536}}, {1, {65536}}}},
  };
  for (const Case& c : cases) {
    WeightTable table;
    ASSERT_TRUE(table.Calc(c.destLength, c.destFirst, c.destEnd, c.srcLength, c.srcFirst, c.srcEnd));
    const std::vector<Entry> got = Entries(table);
    // Must stop the test on a mismatch, since the loop below indexes the expected entries by the
    // size of the actual table.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, c.expected[i].first) << c.destLength << " from " << c.srcLength << " #" << i;
      EXPECT_EQ(got[i].weights, c.expected[i].weights)
          << c.destLength << " from " << c.srcLength << " #" << i;
    }
  }
}

TEST(WeightTableTest, BadArgumentsFail) {
  WeightTable table;
  EXPECT_FALSE(table.Calc(0, 0, 0, 4, 0, 4));
  // INT_MIN has no positive counterpart in an int, so it cannot be treated as a mirrored length.
  EXPECT_FALSE(table.Calc(INT_MIN, 0, 1, 4, 0, 4));
  EXPECT_FALSE(table.Calc(4, 0, 5, 4, 0, 4));   // beyond the destination
  EXPECT_FALSE(table.Calc(4, -1, 2, 4, 0, 4));
  EXPECT_FALSE(table.Calc(4, 0, 4, 0, 0, 0));   // no source
  // Tables too large to hold (a huge range, a huge reduction) are refused.
  EXPECT_FALSE(table.Calc(INT_MAX, 0, INT_MAX, 2, 0, 2));
  EXPECT_FALSE(table.Calc(2, 0, 2, INT_MAX, 0, INT_MAX));
  // The length alone is no obstacle: only the three entries from INT_MAX - 3 up to INT_MAX - 1 are
  // asked for. The last of them falls on the last source pixel, 1.
  EXPECT_TRUE(table.Calc(INT_MAX, INT_MAX - 3, INT_MAX, 2, 0, 2));
  EXPECT_EQ(table.GetFirst(INT_MAX - 1), 1);
}

// Every entry stays inside its room, inside the source, and adds up to 65536,
// whatever the lengths and however the floating point rounds.
TEST(WeightTableTest, RoomSumsAndRangesHoldForManyLengths) {
  std::mt19937 rng(42);
  // Pairs are {source, destination}, so {3, 1} reduces and {10, 10000} enlarges.
  std::vector<std::pair<int, int>> lengths = {{3, 1},    {7, 3},      {1000, 3},   {999, 333},
                                              {3, 7},    {10, 10000}, {49, 7},     {2001, 800},
                                              {1, 1},    {1, 1000},   {65537, 2},  {1 << 20, 3}};
  for (int i = 0; i < 200; ++i) lengths.push_back({1 + static_cast<int>(rng() % 3000), 1 + static_cast<int>(rng() % 3000)});
  for (auto [src, dest] : lengths) {
    for (int sign : {1, -1}) {
      // At most the first 400 destination pixels are tabled, which bounds the work for long
      // destinations while the scale still comes from the full length.
      const int destEnd = dest < 400 ? dest : 400;
      WeightTable table;
      ASSERT_TRUE(table.Calc(sign * dest, 0, destEnd, src, 0, src));
      for (int x = 0; x < destEnd; ++x) {
        const int first = table.GetFirst(x);
        const int last = table.GetLast(x);
        ASSERT_LE(first, last) << src << " -> " << sign * dest << " at " << x;
        ASSERT_GE(first, 0);
        ASSERT_LT(last, src);
        // Both ends are inclusive, hence the + 1: a run from 2 to 4 needs room for three weights.
        ASSERT_LE(last - first + 1, table.GetRoom()) << src << " -> " << sign * dest;
        int64_t sum = 0;
        for (int s = first; s <= last; ++s) {
          // Checked one by one, because a negative weight could be hidden by a larger one and
          // still give the right sum.
          ASSERT_GE(table.GetWeights(x)[s - first], 0);
          sum += table.GetWeights(x)[s - first];
        }
        ASSERT_EQ(sum, 65536) << src << " -> " << sign * dest << " at " << x;
      }
    }
  }
}

// ---------------------------------------------------------------------------

TEST(StretchTo, SameSizeClonesAndNegativeSizesMirror) {
  std::mt19937 rng(8);
  for (BitmapFormat format : kAllFormats) {
    BitmapPtr source = Make(7, 5, format);
    testing_util::Fill(source.get(), rng);
    // An unchanged size keeps even the 1-bit formats as they are, while another size turns them
    // into 8-bit ones.
    BitmapPtr same(source->StretchTo(7, 5, 0));
    EXPECT_TRUE(testing_util::SamePixels(same.get(), source.get()));
    // Skips OneBpp, Mask1 and EightBpp; Mask8 and the formats of 24 bits or more go on to the
    // exact comparison.
    if (source->GetBPP() < 24 && format != BitmapFormat::Mask8) continue;  // those change format
    for (int flags : {0, 1}) {
      // Both axes flip at once, so result pixel (0, 0) must be source pixel (6, 4). With no change
      // of scale there is nothing to blend, and the bytes must match exactly.
      BitmapPtr mirror(source->StretchTo(-7, -5, flags));
      ASSERT_TRUE(mirror);
      for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
          ASSERT_EQ(Pixel(mirror.get(), x, y), Pixel(source.get(), 6 - x, 4 - y))
              << static_cast<int>(format) << " flags " << flags;
        }
      }
    }
  }
}

// Blending needs values between the two of a 1-bit format, so those widen to 8 bits. Averaging
// palette indices would not average their colours, so a paletted 8-bit source becomes Rgb, while
// one without a palette stays 8-bit.
TEST(StretchTo, ResultFormats) {
  struct Case {
    BitmapFormat source;
    bool palette;
    BitmapFormat result;
  } cases[] = {
      {BitmapFormat::Mask1, false, BitmapFormat::Mask8},
      {BitmapFormat::OneBpp, false, BitmapFormat::EightBpp},
      {BitmapFormat::OneBpp, true, BitmapFormat::EightBpp},
      {BitmapFormat::EightBpp, true, BitmapFormat::Rgb},
      {BitmapFormat::EightBpp, false, BitmapFormat::EightBpp},
      {BitmapFormat::Mask8, false, BitmapFormat::Mask8},
      {BitmapFormat::Rgb, false, BitmapFormat::Rgb},
      {BitmapFormat::Rgb32, false, BitmapFormat::Rgb32},
      {BitmapFormat::Argb, false, BitmapFormat::Argb},
  };
  for (const Case& c : cases) {
    BitmapPtr source = Make(4, 4, c.source);
    if (c.palette) source->BuildPalette();
    for (int flags : {0, 1}) {
      // From 4 x 4 this enlarges across and reduces down in one call, and it avoids the same-size
      // case, which would keep the source format.
      BitmapPtr result(source->StretchTo(9, 2, flags));
      ASSERT_TRUE(result);
      EXPECT_EQ(result->GetFormat(), c.result) << static_cast<int>(c.source);
      EXPECT_EQ(result->GetWidth(), 9);
      EXPECT_EQ(result->GetHeight(), 2);
    }
  }
}

TEST(StretchTo, OneBitPaletteBecomesARamp) {
  BitmapPtr source = Make(8, 2, BitmapFormat::OneBpp);
  source->SetPaletteEntry(0, 0xFF1020F0);
  source->SetPaletteEntry(1, 0x80F02010);
  // 0x0F clears pixels 0 to 3 and sets 4 to 7. Halving the width pairs equal neighbours, so the
  // result holds the pure ends of the ramp, 0 and 255, with no blend.
  source->GetScanline(0)[0] = 0x0F;
  source->GetScanline(1)[0] = 0x0F;
  for (int flags : {0, 1}) {
    BitmapPtr result(source->StretchTo(4, 2, flags));
    ASSERT_TRUE(result);
    // The ramp runs from the colour of bit 0 at index 0 to that of bit 1 at index 255. Alpha at
    // index 128 is 255 + (128 - 255) * 128 / 255 = 255 - 63 = 192, or 0xC0. Red is 16 + 224 * 128
    // / 255 = 16 + 112 = 128, or 0x80.
    ASSERT_NE(result->GetPalette(), nullptr);
    EXPECT_EQ(result->GetPalette()[0], 0xFF1020F0u);
    EXPECT_EQ(result->GetPalette()[255], 0x80F02010u);
    // c0 + (c1 - c0) * 128 / 255 per channel (truncating).
    EXPECT_EQ(result->GetPalette()[128], 0xC0802080u);
    EXPECT_EQ(result->GetScanline(0)[0], 0);
    EXPECT_EQ(result->GetScanline(0)[3], 255);
  }
}

TEST(StretchTo, LargeSourcesTakeTheRowPath) {
  // Columns alternate black and white: the two-pass path averages them to
  // grey, the row path picks one of them.
  auto grey = [](int width, int height) {
    BitmapPtr source = Make(width, height, BitmapFormat::Rgb);
    for (int y = 0; y < height; ++y) {
      uint8_t* row = source->GetScanline(y);
      for (int x = 0; x < width; ++x) memset(row + x * 3, x % 2 ? 255 : 0, 3);
    }
    BitmapPtr result(source->StretchTo(width / 2, 3, 0));
    // Byte 3 is the first channel of result pixel 1, which covers source columns 2 (black) and 3
    // (white). Their average truncates to 127, while the row path takes the black one.
    return static_cast<int>(result->GetScanline(1)[3]);
  };
  // The two sizes sit on either side of the limit: exactly 3,000,000 bytes still takes two passes.
  // Changing the limit means changing these heights.
  EXPECT_EQ(grey(1000, 1001), 0);    // 3,003,000 bytes: rows
  EXPECT_EQ(grey(1000, 1000), 127);  // 3,000,000 bytes: two passes
}

TEST(StretchTo, TransparentNeighboursDoNotDarken) {
  BitmapPtr pair = Make(2, 1, BitmapFormat::Argb);
  // Opaque red next to a green that is fully transparent. Alpha averages to 255 / 2 = 127 = 0x7F,
  // but colour counts in proportion to alpha, so red stays at 0xFF and no green leaks in.
  pair->SetPixel(0, 0, 0xFFFF0000);
  pair->SetPixel(1, 0, 0x0000FF00);
  BitmapPtr one(pair->StretchTo(1, 1, 0));
  ASSERT_TRUE(one);
  EXPECT_EQ(Argb32(one.get(), 0, 0), 0x7FFF0000u);

  BitmapPtr clear = Make(3, 3, BitmapFormat::Argb);
  // White with zero alpha everywhere: there is no alpha to weigh the colour by, and the result has
  // to be all zero rather than white.
  clear->Clear(0x00FFFFFF);
  BitmapPtr big(clear->StretchTo(7, 7, 0));
  EXPECT_EQ(Argb32(big.get(), 3, 3), 0u);
}

// Expected bytes of a solid source pixel after stretching.
std::vector<uint8_t> SolidSource(Bitmap* source, BitmapFormat format) {
  // Fills the source and returns the bytes in the format of the result, not of the source: one
  // byte of 255 for the 1-bit formats, three colour bytes for the paletted one. Colours are
  // written as alpha, red, green, blue, but bytes come out blue first, so 0xFF0180FE gives FE 80
  // 01.
  switch (format) {
    case BitmapFormat::OneBpp:
    case BitmapFormat::Mask1:
      source->Clear(0xFFFFFFFF);
      return {255};
    case BitmapFormat::EightBpp:
      // The entry is set before Clear, so that the palette already holds the very colour that
      // Clear is asked for.
      source->SetPaletteEntry(0x5A, 0xFF123456);
      source->Clear(0xFF123456);
      return {0x56, 0x34, 0x12};
    case BitmapFormat::Mask8:
      // A mask takes its value from the alpha byte of the colour, here 0xC3.
      source->Clear(0xC3000000);
      return {0xC3};
    case BitmapFormat::Rgb:
      source->Clear(0xFF0180FE);
      return {0xFE, 0x80, 0x01};
    case BitmapFormat::Rgb32:
      source->Clear(0xFF0180FE);
      return {0xFE, 0x80, 0x01, 0xFF};
    default:
      // Of the formats in kAllFormats only Argb gets here. Its alpha of 0x81 is partial, so any
      // weighting of colour by alpha has to be undone without losing a single step.
      source->Clear(0x8129D3F7);
      return {0xF7, 0xD3, 0x29, 0x81};
  }
}

TEST(StretchTo, SolidColourStaysSolid) {
  const std::pair<int, int> sizes[] = {{1, 1},   {3, 2},   {17, 9},    {50, 50}, {-13, 40},
                                       {40, -7}, {64, 1},  {1, 64},    {97, 3}};
  for (BitmapFormat format : kAllFormats) {
    // No entry in sizes is 23 x 17. That size would return the source format unchanged, and the
    // bytes expected for the 1-bit and paletted sources would no longer apply.
    BitmapPtr source = Make(23, 17, format);
    const std::vector<uint8_t> expected = SolidSource(source.get(), format);
    for (auto [width, height] : sizes) {
      for (int flags : {0, 1}) {
        BitmapPtr result(source->StretchTo(width, height, flags));
        ASSERT_TRUE(result);
        // Loops over the size of the result, as width and height may be negative here.
        for (int y = 0; y < result->GetHeight(); ++y) {
          for (int x = 0; x < result->GetWidth(); ++x) {
            ASSERT_EQ(Pixel(result.get(), x, y), expected)
                << static_cast<int>(format) << " to " << width << "x" << height << " flags "
                << flags << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

// A clipped stretch is exactly the matching part of the whole stretch.
TEST(StretchTo, ClippedPartMatchesTheWhole) {
  std::mt19937 rng(21);
  for (BitmapFormat format : kAllFormats) {
    BitmapPtr source = Make(13, 11, format);
    testing_util::Fill(source.get(), rng);
    for (auto [width, height] : {std::pair{40, 30}, {-40, 30}, {5, -4}, {-29, -23}, {7, 33}}) {
      for (int flags : {0, 1}) {
        BitmapPtr whole(source->StretchTo(width, height, flags));
        ASSERT_TRUE(whole);
        for (int i = 0; i < 6; ++i) {
          const int w = whole->GetWidth(), h = whole->GetHeight();
          // left is below w, and the right edge adds 1 to w - left more columns, so the clip is
          // never empty and never leaves the image. For w = 40 and left = 39, right can only be
          // 40.
          const int left = static_cast<int>(rng() % w), top = static_cast<int>(rng() % h);
          IntRect clip{left, top, left + 1 + static_cast<int>(rng() % (w - left)),
                       top + 1 + static_cast<int>(rng() % (h - top))};
          BitmapPtr part(source->StretchTo(width, height, flags, &clip));
          ASSERT_TRUE(part);
          // Clone works on a copy, so the failure message prints the clip that StretchTo was
          // given.
          IntRect same = clip;
          BitmapPtr expected(whole->Clone(&same));
          ASSERT_TRUE(testing_util::SamePixels(part.get(), expected.get()))
              << static_cast<int>(format) << " " << width << "x" << height << " flags " << flags
              << " clip " << clip.left << "," << clip.top << "," << clip.right << ","
              << clip.bottom;
        }
      }
    }
  }
}

TEST(StretchTo, EmptyAndHugeRequests) {
  BitmapPtr source = Make(10, 10, BitmapFormat::Argb);
  source->Clear(0xFF336699);
  // The clip begins at column 20, past the 15 columns of the stretched image, so no pixel is left
  // to produce.
  IntRect outside{20, 0, 30, 5};
  EXPECT_EQ(source->StretchTo(0, 10, 0), nullptr);
  EXPECT_EQ(source->StretchTo(10, 0, 0), nullptr);
  EXPECT_EQ(source->StretchTo(15, 15, 0, &outside), nullptr);
  EXPECT_EQ(source->StretchTo(INT_MIN, 10, 0), nullptr);
  EXPECT_EQ(source->StretchTo(10, INT_MIN, 1), nullptr);
  // The whole image would not fit in memory: refused, nothing allocated.
  EXPECT_EQ(source->StretchTo(1000000000, 1000000000, 0), nullptr);
  EXPECT_EQ(source->StretchTo(-1000000000, 50000, 1), nullptr);
  // A small window of a huge stretch is fine.
  IntRect window{999999990, 999999990, 1000000000, 1000000000};
  for (int flags : {0, 1}) {
    BitmapPtr part(source->StretchTo(1000000000, -1000000000, flags, &window));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetWidth(), 10);
    EXPECT_EQ(Argb32(part.get(), 9, 9), 0xFF336699u);
  }
  // Created but never given a size, so there are no pixels to scale.
  BitmapPtr empty(New<Bitmap>());
  EXPECT_EQ(empty->StretchTo(5, 5, 0), nullptr);
}

TEST(StretchBitmapTest, RefusesMismatchedDestinations) {
  BitmapPtr source = Make(8, 8, BitmapFormat::Rgb);
  BitmapPtr dest = Make(4, 4, BitmapFormat::Argb);
  IntRect clip{0, 0, 4, 4};
  // An Rgb source stretches to Rgb, so an Argb destination is refused although its size is right.
  EXPECT_FALSE(StretchBitmap(dest.get(), 4, 4, clip, source.get(), 0));  // wrong format
  BitmapPtr small = Make(3, 4, BitmapFormat::Rgb);
  EXPECT_FALSE(StretchBitmap(small.get(), 4, 4, clip, source.get(), 0));  // too narrow
  EXPECT_FALSE(StretchBitmap(small.get(), 4, 4, clip, source.get(), 1));
  BitmapPtr fits = Make(4, 4, BitmapFormat::Rgb);
  // This clip is 4 x 4 like the destination bitmap, but its right edge of 5 lies outside the 4
  // columns of the stretched image.
  IntRect beyond{1, 0, 5, 4};
  EXPECT_FALSE(StretchBitmap(fits.get(), 4, 4, beyond, source.get(), 0));
  EXPECT_TRUE(StretchBitmap(fits.get(), 4, 4, clip, source.get(), 0));
}

// Random and extreme stretches of every format: the results have the clip's
// size and nothing is read or written out of bounds (checked by the sanitizers).
TEST(StretchTo, RandomAndExtremeScales) {
  std::mt19937 rng(1234);
  // Kind 0 gives 1 to 60, kind 1 gives 1 to 3, and kind 2 gives 1000 to 2,000,000,999, which still
  // fits an int. Half of the results are negated to mirror.
  auto pick = [&](int kind) {
    const int v = kind == 0   ? 1 + static_cast<int>(rng() % 60)
                  : kind == 1 ? 1 + static_cast<int>(rng() % 3)
                              : 1000 + static_cast<int>(rng() % 2000000000);
    return rng() % 2 ? -v : v;
  };
  for (BitmapFormat format : kAllFormats) {
    for (int i = 0; i < 40; ++i) {
      BitmapPtr source = Make(1 + static_cast<int>(rng() % 70), 1 + static_cast<int>(rng() % 70),
                              format);
      testing_util::Fill(source.get(), rng);
      // Palettes are tried only on sources of at most 8 bits, and only on about half of them, so
      // both kinds of source are covered.
      if (rng() % 2 && source->GetBPP() <= 8) source->BuildPalette();
      const int width = pick(static_cast<int>(rng() % 3));
      const int height = pick(static_cast<int>(rng() % 3));
      const int64_t absW = width < 0 ? -static_cast<int64_t>(width) : width;
      const int64_t absH = height < 0 ? -static_cast<int64_t>(height) : height;
      const int left = static_cast<int>(rng() % absW);
      const int top = static_cast<int>(rng() % absH);
      // The clip starts 5 pixels before a point inside the image and ends up to 49 past it, so it
      // can stick out on any side. With left = 0 and nothing added it spans -5 to 0, misses the
      // image, and the result must be null.
      IntRect clip{left - 5, top - 5, left + static_cast<int>(rng() % 50),
                   top + static_cast<int>(rng() % 50)};
      const int flags = static_cast<int>(rng() % 2);
      BitmapPtr result(source->StretchTo(width, height, flags, &clip));
      IntRect expected{0, 0, static_cast<int32_t>(absW), static_cast<int32_t>(absH)};
      // StretchTo cuts the clip to the stretched image, so the result has the size of this
      // intersection and not that of the clip.
      expected.Intersect(clip);
      if (expected.IsEmpty()) {
        EXPECT_FALSE(result);
        continue;
      }
      ASSERT_TRUE(result) << static_cast<int>(format) << " " << width << "x" << height;
      EXPECT_EQ(result->GetWidth(), expected.Width());
      EXPECT_EQ(result->GetHeight(), expected.Height());
    }
  }
}

}  // namespace
}  // namespace vz
