/*
 * Checks the bitmap transpose, the matrix transform and the fixed-point matrix against
 * expectations worked out inside the tests. The transpose is compared with its source pixel by
 * pixel. The transform is first checked for size, format and position on its different paths, then
 * by mapping device pixels back through the inverse matrix, then by comparing clipped results with
 * cut-outs of the whole one. Bad and extreme matrices come after that, where a null result is
 * either required or accepted.
 */
#include "engine/core/bitmap/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/bitmap/bitmap.h"
#include "tests/core/bitmap/bitmap_test_util.h"

namespace vz {
namespace {

using testing_util::Argb32;
using testing_util::BitmapPtr;
using testing_util::kAllFormats;
using testing_util::Make;
using testing_util::Pixel;

// Result pixel (X, Y) must come from source column Y and row X. Flip x counts the source rows from
// the bottom, flip y the source columns from the right. The clip is given in result coordinates,
// not in those of the source.
TEST(SwapXYTest, TransposesWithEveryFlipAndClip) {
  std::mt19937 rng(17);
  for (BitmapFormat format : kAllFormats) {
    BitmapPtr source = Make(11, 6, format);  // result is 6 wide, 11 high
    testing_util::Fill(source.get(), rng);
    // A recognisable entry shows further down that the palette travels with the pixels.
    if (source->GetBPP() <= 8) source->SetPaletteEntry(1, 0xFF445566);
    for (int flags = 0; flags < 4; ++flags) {
      const bool flipX = flags & 1, flipY = flags & 2;
      // The whole result, a part inside it, and a clip that hangs over the edges: {-4, 9, 40, 40}
      // is cut down to {0, 9, 6, 11}, which leaves 6 x 2 pixels.
      for (IntRect clip : {IntRect{0, 0, 6, 11}, IntRect{1, 3, 5, 10}, IntRect{-4, 9, 40, 40}}) {
        BitmapPtr swapped(source->SwapXY(flipX, flipY, &clip));
        ASSERT_TRUE(swapped);
        IntRect rect{0, 0, 6, 11};
        rect.Intersect(clip);
        ASSERT_EQ(swapped->GetWidth(), rect.Width());
        ASSERT_EQ(swapped->GetHeight(), rect.Height());
        EXPECT_EQ(swapped->GetFormat(), format);
        if (source->GetPalette()) {
          EXPECT_EQ(swapped->GetPaletteArgb(1), 0xFF445566u);
        }
        for (int y = 0; y < swapped->GetHeight(); ++y) {
          for (int x = 0; x < swapped->GetWidth(); ++x) {
            // X and Y are positions in the unclipped result. With clip {1, 3, 5, 10} and both
            // flips, pixel (0, 0) is X = 1, Y = 3 and must show source row 4, column 7.
            const int X = x + rect.left, Y = y + rect.top;
            const int row = flipX ? 5 - X : X;
            const int column = flipY ? 10 - Y : Y;
            ASSERT_EQ(Pixel(swapped.get(), x, y), Pixel(source.get(), column, row))
                << static_cast<int>(format) << " flags " << flags << " at " << X << "," << Y;
          }
        }
      }
    }
    // Right edges are exclusive, so a clip starting at x = 6 misses the 6 wide result altogether
    // and gives null rather than an empty bitmap.
    IntRect miss{6, 0, 9, 11};
    EXPECT_EQ(source->SwapXY(false, false, &miss), nullptr);
  }
  // The small case in words: 3 x 2 gives 2 x 3, and with flip x column 0 is source row 1.
  BitmapPtr small = Make(3, 2, BitmapFormat::EightBpp);
  for (int i = 0; i < 6; ++i) small->GetScanline(i / 3)[i % 3] = static_cast<uint8_t>(i);
  BitmapPtr turned(small->SwapXY(true, false));
  ASSERT_EQ(turned->GetWidth(), 2);
  ASSERT_EQ(turned->GetHeight(), 3);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(turned->GetScanline(y)[0], 3 + y);
}

// Gives each pixel its own colour, with red telling the column and green the row, so a misplaced
// pixel shows up as a wrong value. This holds for sizes up to 5 x 3: a fourth row would make 0x40
// * 4 = 0x100 and spill into red.
BitmapPtr Colours(int width, int height, BitmapFormat format) {
  BitmapPtr source = Make(width, height, format);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      source->SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(0x30 * (x + 1)) << 16 |
                                 static_cast<uint32_t>(0x40 * (y + 1)) << 8 | 0x11);
    }
  }
  return source;
}

TEST(TransformToTest, PathsByMatrix) {
  BitmapPtr source = Colours(4, 3, BitmapFormat::Rgb);
  int left = 0, top = 0;
  // Quarter turn: a 100 wide, 50 high stretch, transposed; keeps the format.
  BitmapPtr quarter(source->TransformTo(Matrix{0, 100, 50, 0, 10, 20}, left, top, 0));
  ASSERT_TRUE(quarter);
  EXPECT_EQ(quarter->GetFormat(), BitmapFormat::Rgb);
  // With a = d = 0 the width comes from c and the height from b: x runs from 10 to 60 and y from
  // 20 to 120.
  EXPECT_EQ(quarter->GetWidth(), 50);
  EXPECT_EQ(quarter->GetHeight(), 100);
  EXPECT_EQ(left, 10);
  EXPECT_EQ(top, 20);
  // Near the axes: a plain stretch, upright for a negative d.
  BitmapPtr axis(source->TransformTo(Matrix{100, 0.01f, 0, -50, 3, 60}, left, top, 1));
  ASSERT_TRUE(axis);
  EXPECT_EQ(axis->GetFormat(), BitmapFormat::Rgb);
  EXPECT_EQ(axis->GetWidth(), 100);
  // The b of 0.01 would stretch the y span by a hundredth of a pixel; the result must ignore it
  // and stay 50 high. As d is negative, y runs from 60 up to 10, so top is 10 and not f.
  EXPECT_EQ(axis->GetHeight(), 50);
  EXPECT_EQ(left, 3);
  EXPECT_EQ(top, 10);
  EXPECT_EQ(Pixel(axis.get(), 0, 0), Pixel(source.get(), 0, 0));
  EXPECT_EQ(Pixel(axis.get(), 99, 49), Pixel(source.get(), 3, 2));
  // A 45-degree turn: the general path, Argb, corners outside the image stay 0.
  const float k = 40 * std::sqrt(0.5f);
  // The unit square becomes a diamond with corners near (100, 100), (128, 128), (72, 128) and
  // (100, 157). The corners of its bounding box are therefore blank while the middle is covered.
  BitmapPtr turned(source->TransformTo(Matrix{k, k, -k, k, 100, 100}, left, top, 0));
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->GetFormat(), BitmapFormat::Argb);
  EXPECT_EQ(Argb32(turned.get(), 0, 0), 0u);
  EXPECT_EQ(Argb32(turned.get(), turned->GetWidth() - 1, turned->GetHeight() - 1), 0u);
  EXPECT_EQ(Argb32(turned.get(), turned->GetWidth() / 2, turned->GetHeight() / 2) >> 24, 0xFFu);
  // A mask source gives a Mask8 result.
  BitmapPtr mask = Make(5, 5, BitmapFormat::Mask1);
  // Sets the whole mask, so the middle of the turned result must reach full coverage, 255.
  mask->Clear(0xFF000000);
  BitmapPtr maskTurned(mask->TransformTo(Matrix{k, k, -k, k, 0, 0}, left, top, 0));
  ASSERT_TRUE(maskTurned);
  EXPECT_EQ(maskTurned->GetFormat(), BitmapFormat::Mask8);
  EXPECT_EQ(maskTurned->GetScanline(0)[0], 0);
  EXPECT_EQ(maskTurned->GetScanline(maskTurned->GetHeight() / 2)[maskTurned->GetWidth() / 2], 255);
}

// Each result pixel well inside a source pixel's image shows that pixel: the
// orientation of every path agrees with the matrix (image row 0 at unit y = 1).
TEST(TransformToTest, PixelsLandWhereTheMatrixPutsThem) {
  const int width = 4, height = 3;
  const double s = 30;  // device pixels per source pixel
  // The multiples of 90 degrees test the upright and quarter-turn paths; 1 degree is close to the
  // axes but must still be drawn as a real rotation.
  struct Case {
    double degrees;
    bool mirror;
  } cases[] = {{0, false},  {90, false}, {180, false}, {270, false}, {0, true},   {90, true},
               {30, false}, {45, true},  {135, false}, {-60, false}, {200, true}, {1, false}};
  BitmapPtr reference = Colours(width, height, BitmapFormat::Argb);
  for (BitmapFormat format : {BitmapFormat::Argb, BitmapFormat::Rgb, BitmapFormat::EightBpp}) {
    BitmapPtr source = Colours(width, height, format == BitmapFormat::EightBpp ? BitmapFormat::Argb : format);
    if (format == BitmapFormat::EightBpp) {
      // Distinct palette colours.
      BitmapPtr indexed = Make(width, height, BitmapFormat::EightBpp);
      // The index is y * 4 + x, from 0 to 11, and each index gets the colour of its own pixel. The
      // Argb source is read here, so it can be replaced only after the loop.
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const int i = y * width + x;
          indexed->SetPaletteEntry(i, Argb32(source.get(), x, y));
          indexed->GetScanline(y)[x] = static_cast<uint8_t>(i);
        }
      }
      source = std::move(indexed);
    }
    for (const Case& c : cases) {
      const double t = c.degrees * M_PI / 180;
      // Mirroring negates the image's x axis alone. At 0 degrees without it the matrix is {120, 0,
      // 0, -90, 200, 200}, so the image covers x 200 to 320 and y 110 to 200.
      const double flip = c.mirror ? -1 : 1;
      // Unit x along the rotated device x axis, unit y along the rotated "up"
      // (device y grows downwards).
      Matrix m{static_cast<float>(flip * width * s * std::cos(t)),
               static_cast<float>(flip * width * s * std::sin(t)),
               static_cast<float>(height * s * std::sin(t)),
               static_cast<float>(-height * s * std::cos(t)), 200, 200};
      int left = 0, top = 0;
      BitmapPtr result(source->TransformTo(m, left, top, 1));
      ASSERT_TRUE(result) << c.degrees;
      // Its size is 120 * 90 = 10800 for each case, negative without mirroring and positive with
      // it, so the divisions below never meet zero.
      const double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
      int checked = 0;
      for (int y = 0; y < result->GetHeight(); ++y) {
        for (int x = 0; x < result->GetWidth(); ++x) {
          // Takes the pixel's centre and undoes the matrix. At 0 degrees, result pixel (0, 0) has
          // px = 0.5 and py = -89.5, which gives ux = 0.0042 and uy = 0.9944, so fx and fy are
          // both about 0.017: source pixel (0, 0).
          const double px = left + x + 0.5 - m.e, py = top + y + 0.5 - m.f;
          const double ux = (m.d * px - m.c * py) / det;
          const double uy = (-m.b * px + m.a * py) / det;
          const double fx = ux * width, fy = (1 - uy) * height;
          // A tenth of a source pixel, or three device pixels: results this close to an edge are
          // not judged, as rounding may decide them either way.
          const double margin = 3 / s;
          if (fx < -margin || fy < -margin || fx > width + margin || fy > height + margin) {
            // Only turned images have blank areas to check; at multiples of 90 degrees the image
            // fills its box.
            if (std::fmod(c.degrees + 360, 90) != 0) {
              ASSERT_EQ(Argb32(result.get(), x, y), 0u) << c.degrees << " at " << x << "," << y;
            }
            continue;
          }
          const int column = static_cast<int>(std::floor(fx)), row = static_cast<int>(std::floor(fy));
          if (column < 0 || row < 0 || column >= width || row >= height) continue;
          if (fx - column < margin || column + 1 - fx < margin || fy - row < margin ||
              row + 1 - fy < margin) {
            continue;
          }
          const uint32_t want = source->GetFormat() == BitmapFormat::EightBpp
                                    ? source->GetPaletteArgb(source->GetScanline(row)[column])
                                    : Argb32(reference.get(), column, row);
          std::vector<uint8_t> got = Pixel(result.get(), x, y);
          // Puts the bytes together with the lowest first. Three-byte pixels carry no alpha and
          // count as opaque, so that they compare with the Argb colours.
          const uint32_t value = got[0] | got[1] << 8 | got[2] << 16 |
                                 (got.size() > 3 ? static_cast<uint32_t>(got[3]) << 24 : 0xFF000000u);
          ASSERT_EQ(value, want) << static_cast<int>(format) << " " << c.degrees << " mirror "
                                 << c.mirror << " at " << x << "," << y;
          ++checked;
        }
      }
      // Keeps the test from passing with nearly every pixel skipped. About 24 x 24 = 576 pixels
      // per source pixel lie inside the margins, well over the 100 asked for.
      EXPECT_GT(checked, width * height * 100) << c.degrees;
    }
  }
}

TEST(TransformToTest, ClippedResultIsPartOfTheWhole) {
  std::mt19937 rng(4);
  BitmapPtr source = Make(9, 7, BitmapFormat::Argb);
  testing_util::Fill(source.get(), rng);
  // Two quarter turns and two upright stretches, with opposite signs in each pair, so clipping is
  // tested with the source read in either direction.
  const Matrix matrices[] = {{0, 45, -38, 0, 7, 9},   {0, -45, 38, 0, 70, 90},
                             {52, 0, 0, -33, 5, 40},  {-52, 0.01f, 0, 33, 60, 2}};
  for (const Matrix& m : matrices) {
    for (int flags : {0, 1}) {
      int left = 0, top = 0;
      BitmapPtr whole(source->TransformTo(m, left, top, flags));
      ASSERT_TRUE(whole);
      for (int i = 0; i < 8; ++i) {
        // The clip's corner always lies inside the whole result, so the part must start exactly
        // there. Its right and bottom edges may reach beyond the result and get cut.
        const int cl = left + static_cast<int>(rng() % whole->GetWidth());
        const int ct = top + static_cast<int>(rng() % whole->GetHeight());
        IntRect clip{cl, ct, cl + 1 + static_cast<int>(rng() % 30), ct + 1 + static_cast<int>(rng() % 30)};
        int partLeft = 0, partTop = 0;
        BitmapPtr part(source->TransformTo(m, partLeft, partTop, flags, &clip));
        ASSERT_TRUE(part);
        EXPECT_EQ(partLeft, cl);
        EXPECT_EQ(partTop, ct);
        // Moves the part from device coordinates to those of the whole bitmap. It uses the part's
        // own size, as the clip may have been larger than what was left.
        IntRect within{cl - left, ct - top, cl - left + part->GetWidth(), ct - top + part->GetHeight()};
        BitmapPtr expected(whole->Clone(&within));
        ASSERT_TRUE(testing_util::SamePixels(part.get(), expected.get()))
            << m.a << " " << m.b << " " << m.c << " " << m.d << " flags " << flags;
      }
      IntRect away{left - 100, top - 100, left - 50, top - 50};
      EXPECT_EQ(source->TransformTo(m, left, top, flags, &away), nullptr);
    }
  }
}

TEST(TransformToTest, DegenerateMatricesFailCleanly) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The matrices after the nan one are too large or not finite. In the last, the box is 2e9 each
  // way, which still fits an int, but its area of 4e18 pixels cannot be allocated.
  const Matrix matrices[] = {
      {1, 1, 1, 1, 0, 0},      // singular, general path
      {2, 4, 1, 2, 3, 3},      // singular
      {0, 0, 0, 0, 0, 0},      // nothing
      {0, 0, 5, 5, 0, 0},      // no width
      {5, 5, 0, 0, 0, 0},      // no height
      {nan, 1, 1, 1, 0, 0},    {1, 0, 0, 1, inf, 0},    {1e12f, 0, 0, 1e12f, 0, 0},
      {0, 1e12f, 1e12f, 0, 0, 0}, {1e9f, 1e9f, -1e9f, 1e9f, 0, 0},
  };
  BitmapPtr source = Colours(4, 3, BitmapFormat::Argb);
  for (const Matrix& m : matrices) {
    int left = 0, top = 0;
    EXPECT_EQ(source->TransformTo(m, left, top, 0), nullptr) << m.a << " " << m.b << " " << m.c << " " << m.d;
  }
  // Nearly singular: may draw a sliver, must not misbehave.
  int left = 0, top = 0;
  IntRect clip{-50, -50, 50, 50};
  // The determinant is only about 0.003, so the inverse has huge entries. The clip bounds the
  // result to 100 x 100, and null is accepted too.
  BitmapPtr sliver(source->TransformTo(Matrix{30, 30, 30, 30.0001f, 0, 0}, left, top, 0, &clip));
  if (sliver) {
    EXPECT_LE(sliver->GetWidth(), 100);
  }
  // This bitmap was never given a size or pixels, so even a plain matrix must yield null.
  BitmapPtr empty(New<Bitmap>());
  EXPECT_EQ(empty->TransformTo(Matrix{10, 0, 0, 10, 0, 0}, left, top, 0), nullptr);
}

// Random and extreme matrices on every format, down and up, with a device
// clip: results fit the clipped box; the sanitizers check the memory accesses.
TEST(TransformToTest, RandomAndExtremeMatrices) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> unit(0, 1);
  const double scales[] = {0.01, 0.3, 1, 7, 150, 1e4, 1e6, 3e7};
  for (BitmapFormat format : kAllFormats) {
    for (int i = 0; i < 24; ++i) {
      BitmapPtr source = Make(1 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 40), format);
      testing_util::Fill(source.get(), rng);
      if (rng() % 2 && source->GetBPP() <= 8) source->BuildPalette();
      const double sx = scales[rng() % 8] * (rng() % 2 ? -1 : 1);
      const double sy = scales[rng() % 8] * (rng() % 2 ? -1 : 1);
      const int kind = static_cast<int>(rng() % 3);
      // Upright, quarter turn or any angle. The cosine of M_PI / 2 comes out near 6e-17 rather
      // than 0, so quarter turns arrive with tiny leftovers in a and d.
      const double t = kind == 0 ? 0 : kind == 1 ? M_PI / 2 * (rng() % 4) : unit(rng) * 2 * M_PI;
      Matrix m{static_cast<float>(sx * std::cos(t)), static_cast<float>(sx * std::sin(t)),
               static_cast<float>(-sy * std::sin(t)), static_cast<float>(sy * std::cos(t)),
               static_cast<float>(unit(rng) * 200 - 100), static_cast<float>(unit(rng) * 200 - 100)};
      IntRect clip{-60, -60, 60 + static_cast<int>(rng() % 60), 60};
      // Large scales must have the clip, or a scale of 3e7 would ask for a bitmap of that many
      // pixels each way. With it a result is at most 179 x 120.
      const bool large = std::fabs(sx) > 200 || std::fabs(sy) > 200;
      const IntRect* useClip = large || rng() % 2 ? &clip : nullptr;
      int left = 0, top = 0;
      BitmapPtr result(source->TransformTo(m, left, top, static_cast<int>(rng() % 2), useClip));
      // Null is a valid answer here, for instance when a small image lands outside the clip.
      if (!result) continue;
      IntRect box = m.GetUnitRect().GetOuterRect();
      if (useClip) box.Intersect(clip);
      EXPECT_EQ(left, box.left);
      EXPECT_EQ(top, box.top);
      // The corner must match exactly but the size is only bounded, since a plain stretch may drop
      // a slight shear that the box includes.
      EXPECT_LE(result->GetWidth(), box.Width()) << static_cast<int>(format);
      EXPECT_LE(result->GetHeight(), box.Height()) << static_cast<int>(format);
    }
  }
}

TEST(FixedMatrixTest, RoundsAndMapsLikeTwentyFourEight) {
  FixedMatrix fixed;
  ASSERT_TRUE(fixed.Set(Matrix{0.5f, -0.25f, 1.00195f, 2, 3.5f, -1.0f / 512}));
  EXPECT_EQ(fixed.a, 128);
  EXPECT_EQ(fixed.b, -64);
  EXPECT_EQ(fixed.c, 256);  // 256.499: down
  EXPECT_EQ(fixed.e, 896);
  EXPECT_EQ(fixed.f, -1);   // -0.5 rounds away from zero
  int64_t x = 0, y = 0;
  fixed.Transform(3, 1, x, y);
  // The 128 is half a unit, added before the division: 1664 / 256 = 6.5 gives 6. The sums in these
  // cases are positive, so they say nothing about how negative results round.
  EXPECT_EQ(x, (128 * 3 + 256 + 128 + 896) / 256);
  EXPECT_EQ(y, (-64 * 3 + 512 + 128 - 1) / 256);
  fixed.Transform(-3, 0, x, y);
  EXPECT_EQ(x, (-384 + 128 + 896) / 256);
  EXPECT_FALSE(fixed.Set(std::nan(""), 0, 0, 1, 0, 0));
  // Times 256 this is 2.56e12, too large for 32 bits, so Set must refuse it just as it refuses a
  // nan.
  EXPECT_FALSE(fixed.Set(1e10, 0, 0, 1, 0, 0));
}

}  // namespace
}  // namespace vz
