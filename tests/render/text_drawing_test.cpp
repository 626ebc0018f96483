#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/page/path_data.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/font_glyph_cache.h"
#include "engine/render/glyph_cache.h"
#include "engine/render/glyph_mask_union.h"
#include "engine/render/glyph_placement.h"
#include "engine/render/lcd_text_blend.h"
#include "engine/render/render_options.h"
#include "engine/render/text_drawing.h"
#include "tests/core/bitmap/bitmap_test_util.h"
#include "tests/render/glyph_test_support.h"

namespace vz_test {
namespace {

using vz::testing_util::Argb32;
using vz::testing_util::BitmapPtr;
using vz::testing_util::Make;

// A string's codes and the offsets of its characters at a size.
struct TextRun {
  std::vector<int32_t> codes;
  std::vector<float> positions;
};

TextRun MakeRun(vz::Font* font, const std::string& text, float size) {
  TextRun run;
  float x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t code = static_cast<uint8_t>(text[i]);
    if (i > 0) run.positions.push_back(x);
    run.codes.push_back(code);
    x += font->GetCharWidth(code) * size / 1000;
  }
  return run;
}

// Points to 96 DPI pixels, y down, with the origin at (x, y).
vz::Matrix DeviceMatrix(float x, float y) {
  vz::Matrix m;
  m.Set(96.0f / 72, 0, 0, -96.0f / 72, x, y);
  return m;
}

// Pixels that differ from white, and whether any has unequal channels.
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
  bool coloured = false;
};

Ink InkOf(vz::Bitmap* bitmap, uint32_t background = 0xFFFFFFFF) {
  Ink ink;
  for (int y = 0; y < bitmap->GetHeight(); ++y) {
    for (int x = 0; x < bitmap->GetWidth(); ++x) {
      const uint32_t p = Argb32(bitmap, x, y);
      if ((p & 0xFFFFFF) == (background & 0xFFFFFF) && (p >> 24) == (background >> 24)) continue;
      // Faint edges are not ink for the box.
      const int b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
      if (r != g || g != b) ink.coloured = true;
      const bool dark = background == 0 ? (p >> 24) > 64 : (r + g + b) < 3 * 192;
      if (!dark) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

class TextDrawingTest : public GlyphTest {
 protected:
  void SetUp() override {
    GlyphTest::SetUp();
    font_ = StandardFont("Helvetica");
    ASSERT_NE(font_, nullptr);
  }
  // A white (or transparent) device of the format.
  BitmapPtr Draw(vz::BitmapFormat format, const std::string& text, float size,
                 const vz::RenderOptions* options, bool outlines = false, float originY = 40) {
    BitmapPtr bitmap = Make(200, 60, format);
    bitmap->Clear(format == vz::BitmapFormat::Argb ? 0 : 0xFFFFFFFF);
    vz::BitmapDevice device;
    EXPECT_TRUE(device.Attach(bitmap.get()));
    const TextRun run = MakeRun(font_, text, size);
    const vz::Matrix m = DeviceMatrix(10, originY);
    const float* positions = run.positions.empty() ? nullptr : run.positions.data();
    const int32_t count = static_cast<int32_t>(run.codes.size());
    if (outlines) {
      EXPECT_TRUE(vz::DrawTextPath(&device, count, run.codes.data(), positions, font_, size, &m,
                                   nullptr, nullptr, 0xFF000000, 0, nullptr));
    } else {
      EXPECT_TRUE(vz::DrawNormalText(&device, count, run.codes.data(), positions, font_, size,
                                     &m, 0xFF000000, options));
    }
    return bitmap;
  }
  vz::Font* font_ = nullptr;
};

// Masks land where the outlines are: 12-point text's ink box within a pixel
// of the same text filled as paths, in every mode of the display.
TEST_F(TextDrawingTest, MasksSitWhereTheOutlinesAre) {
  vz::RenderOptions grey;
  grey.flags = 0;
  vz::RenderOptions lcd;
  const Ink reference = InkOf(Draw(vz::BitmapFormat::Rgb32, "Helvetica, 12 pt: Ag", 12, nullptr, true).get());
  ASSERT_GT(reference.count, 100);
  for (const vz::RenderOptions* options : {&grey, &lcd}) {
    const Ink ink = InkOf(Draw(vz::BitmapFormat::Rgb32, "Helvetica, 12 pt: Ag", 12, options).get());
    EXPECT_NEAR(ink.left, reference.left, 1);
    EXPECT_NEAR(ink.right, reference.right, 1);
    EXPECT_NEAR(ink.top, reference.top, 1);
    EXPECT_NEAR(ink.bottom, reference.bottom, 1);
  }
}

TEST_F(TextDrawingTest, AntiAliasModeFollowsDeviceAndOptions) {
  vz::RenderOptions lcd;  // the default flags allow LCD text
  vz::RenderOptions grey;
  grey.flags = 0;
  struct Case {
    vz::BitmapFormat format;
    const vz::RenderOptions* options;
    bool coloured;
  } cases[] = {
      {vz::BitmapFormat::Rgb32, &lcd, true},
      {vz::BitmapFormat::Rgb32, nullptr, true},
      {vz::BitmapFormat::Rgb32, &grey, false},
      {vz::BitmapFormat::Argb, &lcd, false},  // ARGB devices get grey text
      {vz::BitmapFormat::Rgb, &lcd, true},
  };
  for (const Case& c : cases) {
    BitmapPtr bitmap = Draw(c.format, "Wolf", 12, c.options);
    if (c.format == vz::BitmapFormat::Rgb) {
      // Three bytes a pixel: look for colour fringes directly.
      bool coloured = false;
      for (int y = 0; y < bitmap->GetHeight(); ++y)
        for (int x = 0; x < bitmap->GetWidth(); ++x) {
          const uint8_t* p = bitmap->GetScanline(y) + 3 * x;
          coloured = coloured || p[0] != p[2];
        }
      EXPECT_EQ(coloured, c.coloured);
      continue;
    }
    const Ink ink = InkOf(bitmap.get(), c.format == vz::BitmapFormat::Argb ? 0 : 0xFFFFFFFF);
    EXPECT_GT(ink.count, 20) << static_cast<int>(c.format);
    EXPECT_EQ(ink.coloured, c.coloured) << static_cast<int>(c.format);
  }
}

TEST_F(TextDrawingTest, SwappedSubPixelsExchangeRedAndBlue) {
  vz::RenderOptions plain;
  vz::RenderOptions swapped;
  swapped.flags |= vz::kRenderLcdSwapped;
  BitmapPtr a = Draw(vz::BitmapFormat::Rgb32, "Wolf", 12, &plain);
  BitmapPtr b = Draw(vz::BitmapFormat::Rgb32, "Wolf", 12, &swapped);
  int differing = 0;
  for (int y = 0; y < a->GetHeight(); ++y)
    for (int x = 0; x < a->GetWidth(); ++x) {
      const uint8_t* p = a->GetScanline(y) + 4 * x;
      const uint8_t* q = b->GetScanline(y) + 4 * x;
      EXPECT_EQ(p[0], q[2]);
      EXPECT_EQ(p[1], q[1]);
      EXPECT_EQ(p[2], q[0]);
      differing += p[0] != p[2];
    }
  EXPECT_GT(differing, 10);
}

TEST_F(TextDrawingTest, LargeTextIsFilledAsOutlines) {
  vz::GlyphCache* cache = vz::GetFontGlyphCache(font_);
  ASSERT_NE(cache, nullptr);
  const int32_t before = cache->GetSizeCacheCount();
  // 45 pt is 60 px an em: outlines, no masks.
  BitmapPtr large = Draw(vz::BitmapFormat::Rgb32, "Tg", 45, nullptr, false, 50);
  EXPECT_EQ(cache->GetSizeCacheCount(), before);
  EXPECT_GT(InkOf(large.get()).count, 200);
  // 30 pt is 40 px: masks (a size each, since the two PDF widths differ).
  Draw(vz::BitmapFormat::Rgb32, "Tg", 30, nullptr, false, 50);
  EXPECT_EQ(cache->GetSizeCacheCount(), before + 2);
}

TEST_F(TextDrawingTest, BrokenAndHugeMatricesNeverMakeHugeMasks) {
  BitmapPtr bitmap = Make(50, 50, vz::BitmapFormat::Rgb32);
  bitmap->Clear(0xFFFFFFFF);
  vz::BitmapDevice device;
  ASSERT_TRUE(device.Attach(bitmap.get()));
  const int32_t codes[] = {'H', 'W'};
  const float positions[] = {8};
  vz::GlyphCache* cache = vz::GetFontGlyphCache(font_);
  ASSERT_NE(cache, nullptr);
  const int32_t before = cache->GetSizeCacheCount();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  vz::Matrix broken[] = {GlyphMatrix(nan, 0, 0, 1), GlyphMatrix(1, 0, 0, 0),
                         GlyphMatrix(0.001f, 0, 0, -4000),  // a sliver thousands of pixels tall
                         GlyphMatrix(1e9f, 0, 0, -1e9f)};
  for (vz::Matrix& m : broken) {
    m.e = 5;
    m.f = 40;
    EXPECT_TRUE(vz::DrawNormalText(&device, 2, codes, positions, font_, 12, &m, 0xFF000000, nullptr));
  }
  EXPECT_EQ(cache->GetSizeCacheCount(), before);
}

TEST(GlyphSpacingTest, RoundingGapsAreEvenedOut) {
  vz::GlyphBitmap mask;
  struct Case {
    std::vector<float> exact;  // along x, or along y when vertical
    bool vertical;
    std::vector<int32_t> expected;
  } cases[] = {
      {{0, 9.6f, 21.4f}, false, {0, 9, 21}},  // exact gap 11.8 against 11: the middle moves
      {{0, 10.4f, 20.9f}, false, {0, 10, 21}},
      {{0, 9.6f, 21.4f}, true, {0, 9, 21}},
      {{0, -9.6f, -21.4f}, false, {0, -9, -21}},
  };
  for (const Case& c : cases) {
    std::vector<vz::GlyphPlacement> glyphs(c.exact.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
      glyphs[i].mask = &mask;
      float& exact = c.vertical ? glyphs[i].exactY : glyphs[i].exactX;
      int32_t& rounded = c.vertical ? glyphs[i].y : glyphs[i].x;
      exact = c.exact[i];
      rounded = static_cast<int32_t>(std::lround(c.exact[i]));
    }
    vz::AdjustGlyphSpacing(glyphs.data(), static_cast<int32_t>(glyphs.size()));
    for (size_t i = 0; i < glyphs.size(); ++i)
      EXPECT_EQ(c.vertical ? glyphs[i].y : glyphs[i].x, c.expected[i]) << c.exact[1];
  }
  // Diagonal runs are left alone.
  std::vector<vz::GlyphPlacement> diagonal(3);
  for (int i = 0; i < 3; ++i) {
    diagonal[i].mask = &mask;
    diagonal[i].exactX = diagonal[i].exactY = i == 1 ? 9.6f : 10.7f * i;
    diagonal[i].x = diagonal[i].y = static_cast<int32_t>(std::lround(diagonal[i].exactX));
  }
  vz::AdjustGlyphSpacing(diagonal.data(), 3);
  EXPECT_EQ(diagonal[1].x, 10);
  EXPECT_EQ(diagonal[1].y, 10);
}

// Overlapping glyph masks unite: ink already there is never cleared.
TEST(GlyphMaskUnionTest, MasksUniteInsteadOfOverwriting) {
  struct Case {
    vz::BitmapFormat dest, source;
    uint8_t sourceByte;  // every source byte (1-bit: 0xFF sets all bits)
    int expectedInside;   // dest value inside the source after a prior 200 (or set bit)
  } cases[] = {
      {vz::BitmapFormat::Mask1, vz::BitmapFormat::Mask1, 0x00, 1},
      {vz::BitmapFormat::Mask8, vz::BitmapFormat::Mask8, 100, 200},
      {vz::BitmapFormat::Mask8, vz::BitmapFormat::Mask8, 230, 230},
      {vz::BitmapFormat::Mask8, vz::BitmapFormat::Mask1, 0xFF, 255},
      {vz::BitmapFormat::Mask1, vz::BitmapFormat::Mask8, 10, 1},
  };
  for (const Case& c : cases) {
    BitmapPtr dest = Make(16, 4, c.dest);
    // The dest starts inked everywhere (a set bit, or 200).
    for (int y = 0; y < 4; ++y)
      memset(dest->GetScanline(y), c.dest == vz::BitmapFormat::Mask1 ? 0xFF : 200, dest->GetPitch());
    BitmapPtr source = Make(8, 8, c.source);
    for (int y = 0; y < 8; ++y) memset(source->GetScanline(y), c.sourceByte, source->GetPitch());
    vz::UniteMaskInto(dest.get(), 12, -2, source.get());  // overhangs right and top
    const int inside = c.dest == vz::BitmapFormat::Mask1
                           ? (dest->GetScanline(0)[13 / 8] >> (7 - 13 % 8)) & 1
                           : dest->GetScanline(0)[13];
    EXPECT_EQ(inside, c.expectedInside) << static_cast<int>(c.dest) << " " << int(c.sourceByte);
  }
  // A fresh 1-bit mask receives both glyphs of an overlapping pair.
  BitmapPtr dest = Make(16, 1, vz::BitmapFormat::Mask1);
  BitmapPtr left = Make(8, 1, vz::BitmapFormat::Mask1);
  BitmapPtr right = Make(8, 1, vz::BitmapFormat::Mask1);
  left->GetScanline(0)[0] = 0x03;   // its last two pixels (x 6, 7)
  right->GetScanline(0)[0] = 0x80;  // its first pixel, placed at x 4
  vz::UniteMaskInto(dest.get(), 0, 0, left.get());
  vz::UniteMaskInto(dest.get(), 4, 0, right.get());
  EXPECT_EQ(dest->GetScanline(0)[0], 0x0B);
}

TEST(LcdBlendTest, SubPixelsTintTheirChannelsInLinearLight) {
  BitmapPtr dest = Make(2, 1, vz::BitmapFormat::Rgb);
  memset(dest->GetScanline(0), 255, 6);
  vz::GlyphBitmap mask;
  ASSERT_TRUE(mask.Create(3, 1, vz::BitmapFormat::Mask8));
  const uint8_t coverage[3] = {255, 128, 0};
  memcpy(mask.GetScanline(0), coverage, 3);
  vz::BlendLcdGlyph(dest.get(), 1, 0, mask, 0xFF000000, false);
  const uint8_t* p = dest->GetScanline(0);
  EXPECT_EQ(p[0], 255);  // pixel 0 untouched
  EXPECT_EQ(p[3], 255);  // blue: no coverage
  EXPECT_EQ(p[4], vz::LinearToSrgbTable[255 * 127 / 255]);
  EXPECT_EQ(p[5], 0);  // red: full coverage of black
}

}  // namespace
}  // namespace vz_test
