/*
 * Checks the making of glyph masks in three stages: FreeType bitmaps built by hand go through the
 * mask conversion, the contrast tables are compared with their formula, and glyphs of the standard
 * fonts are rendered through a real face. The last group bypasses the glyph cache and calls the
 * rasteriser directly. Its fixture keeps one font and that font's face, and the masks are owned by
 * MaskPtr.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/contrast_tables.h"
#include "engine/render/glyph_rasterizer.h"
#include "tests/render/glyph_test_support.h"

namespace vz_test {
namespace {

using vz::GlyphBitmap;
using MaskPtr = std::unique_ptr<GlyphBitmap, vz::EngineDeleter>;

// Copies only the bytes that hold pixels, so padding at the end of a scanline cannot upset a
// comparison. One-bit rows round up: 3 pixels take (3 + 7) / 8 = 1 byte.
std::vector<uint8_t> Row(vz::Bitmap* mask, int y) {
  const int bytes = mask->GetBPP() == 1 ? (mask->GetWidth() + 7) / 8 : mask->GetWidth();
  return std::vector<uint8_t>(mask->GetScanline(y), mask->GetScanline(y) + bytes);
}

// In the light LCD case table 10 turns 90 into 90 * 255 / 95 = 241, and the three-tap filter
// spreads it as 241 / 3 = 80 over three columns. In the grey to mono case 128 sets its bit and 100
// does not, so 200, 100, 128 become the bits 101, or 0xA0.
TEST(GlyphCoverageTest, FreeTypeBitmapsBecomeMasks) {
  struct Case {
    const char* name;
    unsigned char pixelMode;
    unsigned width;
    std::vector<uint8_t> source;  // one row
    int antiAlias;
    std::vector<uint8_t> expected;
    vz::BitmapFormat format;
    int leftShift;
  } cases[] = {
      {"grey", FT_PIXEL_MODE_GRAY, 3, {0, 128, 255}, vz::kGlyphGrey, {0, 128, 255},
       vz::BitmapFormat::Mask8, 0},
      // A dark pixel through the three-tap filter, three spare columns each side.
      {"lcd", FT_PIXEL_MODE_LCD, 3, {255, 255, 255}, vz::kGlyphLcd,
       {0, 0, 85, 170, 255, 170, 85, 0, 0}, vz::BitmapFormat::Mask8, -1},
      // A light glyph (mean coverage 90) is darkened by contrast table 10 first.
      {"lcd light", FT_PIXEL_MODE_LCD, 3, {90, 0, 0}, vz::kGlyphLcd,
       {0, 0, 80, 80, 80, 0, 0, 0, 0}, vz::BitmapFormat::Mask8, -1},
      {"mono as grey", FT_PIXEL_MODE_MONO, 3, {0xA0}, vz::kGlyphGrey, {255, 0, 255},
       vz::BitmapFormat::Mask8, 0},
      {"mono as lcd", FT_PIXEL_MODE_MONO, 3, {0xA0}, vz::kGlyphLcd,
       {255, 255, 255, 0, 0, 0, 255, 255, 255}, vz::BitmapFormat::Mask8, 0},
      {"mono", FT_PIXEL_MODE_MONO, 3, {0xA0}, vz::kGlyphMono, {0xA0}, vz::BitmapFormat::Mask1, 0},
      {"grey as mono", FT_PIXEL_MODE_GRAY, 3, {200, 100, 128}, vz::kGlyphMono, {0xA0},
       vz::BitmapFormat::Mask1, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> buffer = c.source;
    // The pitch below promises 8 bytes per row, more than any source here has, so the buffer is
    // padded to match.
    buffer.resize(8, 0);
    FT_Bitmap bitmap = {};
    bitmap.rows = 1;
    bitmap.width = c.width;
    bitmap.pitch = 8;
    bitmap.buffer = buffer.data();
    bitmap.pixel_mode = c.pixelMode;
    MaskPtr mask(vz::MaskFromFreeTypeBitmap(bitmap, 5, 7, c.antiAlias));
    ASSERT_NE(mask, nullptr) << c.name;
    EXPECT_EQ(mask->GetFormat(), c.format) << c.name;
    EXPECT_EQ(Row(mask.get(), 0), c.expected) << c.name;
    // The three spare LCD columns on the left make up one whole pixel, which moves the mask's
    // origin from 5 to 4.
    EXPECT_EQ(mask->GetLeft(), 5 + c.leftShift) << c.name;
    EXPECT_EQ(mask->GetTop(), 7) << c.name;
  }
}

TEST(GlyphCoverageTest, EmptyOrUnsupportedBitmapsGiveNull) {
  uint8_t bytes[8] = {255};
  FT_Bitmap bitmap = {};
  bitmap.rows = 1;
  bitmap.width = 4;
  bitmap.pitch = 2;  // shorter than a row
  bitmap.buffer = bytes;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  EXPECT_EQ(vz::MaskFromFreeTypeBitmap(bitmap, 0, 0, vz::kGlyphGrey), nullptr);
  bitmap.pitch = 4;
  bitmap.pixel_mode = FT_PIXEL_MODE_BGRA;
  EXPECT_EQ(vz::MaskFromFreeTypeBitmap(bitmap, 0, 0, vz::kGlyphGrey), nullptr);
  // Back to a supported mode, so that the missing rows are the only reason left for null.
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  bitmap.rows = 0;
  EXPECT_EQ(vz::MaskFromFreeTypeBitmap(bitmap, 0, 0, vz::kGlyphGrey), nullptr);
}

TEST(GlyphCoverageTest, ContrastTables) {
  // The tables checked here stretch the range from 0 to 255 - 16 * n onto 0 to 255, n being the
  // table number: the top input is 255 for table 0, 95 for table 10 and 15 for table 15.
  const uint8_t* identity = vz::ContrastTable(15);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(identity[i], i);
  const uint8_t* strongest = vz::ContrastTable(255);  // table 15: 0..15 stretched to 0..255
  EXPECT_EQ(strongest[14], 14 * 255 / 15);
  EXPECT_EQ(strongest[15], 255);
  EXPECT_EQ(vz::ContrastTable(160)[90], 90 * 255 / 95);
}

class GlyphRasterTest : public GlyphTest {
 protected:
  void SetUp() override {
    GlyphTest::SetUp();
    font_ = StandardFont("Helvetica");
    ASSERT_NE(font_, nullptr);
    face_ = font_->GetFace();
    ASSERT_NE(face_, nullptr);
  }
  // The cast keeps character codes above 127 from turning negative where char is signed.
  MaskPtr Render(vz::Font* font, char code, const vz::Matrix& m, int mode = vz::kGlyphGrey) {
    return MaskPtr(vz::RenderFaceGlyph(font->GetFace(), font,
                                       font->GlyphFromCharCode(static_cast<uint8_t>(code)), m, mode));
  }
  // The glyph's box in em as the rasteriser measures it.
  void GlyphEmSize(char code, double& w, double& h) {
    // At 64 pixels per em and 64 units per pixel an em is 4096 units, hence the divisor. The
    // results go out by reference because the ASSERT macros need a function returning void.
    FT_Set_Transform(face_, nullptr, nullptr);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face_, 64, 64), 0);
    ASSERT_EQ(FT_Load_Glyph(face_, font_->GlyphFromCharCode(static_cast<uint8_t>(code)),
                            FT_LOAD_NO_BITMAP), 0);
    w = face_->glyph->metrics.width / 4096.0;
    h = face_->glyph->metrics.height / 4096.0;
  }
  vz::Font* font_ = nullptr;
  FT_Face face_ = nullptr;
};

TEST_F(GlyphRasterTest, TinyGlyphsGetAHalfCoverageBox) {
  double w = 0, h = 0;
  GlyphEmSize('H', w, h);
  // Scales the H to 1.5 pixels both ways, whatever its shape in the font; the box then rounds up
  // to 2 x 2.
  const vz::Matrix m = GlyphMatrix(static_cast<float>(1.5 / w), 0, 0, static_cast<float>(1.5 / h));
  MaskPtr grey = Render(font_, 'H', m);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->GetWidth(), 2);
  EXPECT_EQ(grey->GetHeight(), 2);
  EXPECT_EQ(grey->GetTop(), 2);
  EXPECT_EQ(grey->GetLeft(), 0);
  EXPECT_TRUE(AllBytes(grey.get(), 0x80));
  MaskPtr lcd = Render(font_, 'H', m, vz::kGlyphLcd);
  ASSERT_NE(lcd, nullptr);
  EXPECT_EQ(lcd->GetWidth(), 8);
  EXPECT_EQ(lcd->GetHeight(), 2);
}

// A flat glyph (the underscore) turned by 45 degrees is a diagonal stroke of
// several pixels, not a tiny glyph, whichever way it turns.
TEST_F(GlyphRasterTest, TurnedFlatGlyphsAreRasterised) {
  double w = 0, h = 0;
  GlyphEmSize('_', w, h);
  const float em = 15;
  ASSERT_LE(h * em * std::sqrt(2.0), 2.0);  // the height alone would count as tiny
  for (int degrees : {0, 45, -45, 90, 135, -135, 180}) {
    const double r = degrees * M_PI / 180;
    // A rotation scaled by the em size: the baseline runs along (cs, sn) and the glyph's up
    // direction along (-sn, cs).
    const float cs = static_cast<float>(std::cos(r) * em), sn = static_cast<float>(std::sin(r) * em);
    MaskPtr mask = Render(font_, '_', GlyphMatrix(cs, sn, -sn, cs));
    ASSERT_NE(mask, nullptr) << degrees;
    // A mask filled with 0x80 throughout would be the box given to tiny glyphs.
    EXPECT_FALSE(AllBytes(mask.get(), 0x80)) << degrees;
    // The threshold leaves out faint edge pixels, which would lengthen the ink box.
    const MaskInk ink = MeasureInk(mask.get(), 64);
    // The stroke is thin, so the diagonal of its ink box is close to its length at every angle
    // tried: at 45 degrees both sides are about w * em / 1.41. The tolerance absorbs the thickness
    // and the rounding to whole pixels.
    const double length = std::hypot(ink.right - ink.left + 1, ink.bottom - ink.top + 1);
    EXPECT_NEAR(length, w * em, 2.5) << degrees;
  }
}

TEST_F(GlyphRasterTest, LcdMasksAreFilteredHereOnly) {
  for (char code : {'H', 'l', 'o', 'W'}) {
    const vz::Matrix m = GlyphMatrix(16, 0, 0, 16);
    // The grey mask serves as the measure: the LCD one has three columns per pixel plus three
    // spare on each side, so a grey width of 10 gives 36, and its left edge lies one pixel further
    // out.
    MaskPtr grey = Render(font_, code, m);
    MaskPtr lcd = Render(font_, code, m, vz::kGlyphLcd);
    ASSERT_TRUE(grey && lcd) << code;
    // FreeType's own filter would have widened its bitmap by a pixel on each side.
    EXPECT_EQ(lcd->GetWidth(), 3 * grey->GetWidth() + 6) << code;
    EXPECT_EQ(lcd->GetLeft(), grey->GetLeft() - 1) << code;
    EXPECT_EQ(lcd->GetTop(), grey->GetTop()) << code;
    EXPECT_EQ(lcd->GetHeight(), grey->GetHeight()) << code;
  }
}

TEST_F(GlyphRasterTest, MonoModeMakesOneBitMasks) {
  MaskPtr mono = Render(font_, 'H', GlyphMatrix(16, 0, 0, 16), vz::kGlyphMono);
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(mono->GetFormat(), vz::BitmapFormat::Mask1);
  EXPECT_GT(MeasureInk(mono.get()).count, 20);
}

TEST_F(GlyphRasterTest, BoldSubstituteIsThickerThanRegular) {
  vz::Font* bold = StandardFont("Helvetica-Bold");
  ASSERT_NE(bold, nullptr);
  ASSERT_NE(bold->GetSubstFontInfo(), nullptr);
  ASSERT_EQ(bold->GetSubstFontInfo()->weight, 700);
  for (char code : {'l', 'H'}) {
    MaskPtr regular = Render(font_, code, GlyphMatrix(20, 0, 0, 20));
    MaskPtr thick = Render(bold, code, GlyphMatrix(20, 0, 0, 20));
    ASSERT_TRUE(regular && thick);
    // Compares summed coverage and not the pixel count, since added weight may only darken edge
    // pixels. A regular sum of 4000 calls for more than 5000.
    EXPECT_GT(MeasureInk(thick.get()).sum, MeasureInk(regular.get()).sum * 5 / 4) << code;
  }
}

TEST_F(GlyphRasterTest, FaceIsLeftUntransformed) {
  // A quarter turn at 30 pixels per em, so a transform left behind would show in all four entries.
  // The face is shared between fonts, and later glyph loads would inherit it. 0x10000 is 1.0 in
  // FreeType's 16.16 format.
  MaskPtr mask = Render(font_, 'H', GlyphMatrix(0, 30, -30, 0));
  ASSERT_NE(mask, nullptr);
  FT_Matrix matrix;
  FT_Vector delta;
  FT_Get_Transform(face_, &matrix, &delta);
  EXPECT_EQ(matrix.xx, 0x10000);
  EXPECT_EQ(matrix.xy, 0);
  EXPECT_EQ(matrix.yx, 0);
  EXPECT_EQ(matrix.yy, 0x10000);
}

}  // namespace
}  // namespace vz_test
