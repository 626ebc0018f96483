// Text objects through the page walk: render modes, clipping text, Type 3
// strings, and stroking that falls back to filling.

#include <cstdint>
#include <string>

#include "engine/page/external_font_provider.h"
#include "engine/page/font_globals.h"
#include "engine/page/font_mapper.h"
#include "tests/render/content_render_util.h"
#include "tests/render/page_objects_util.h"

namespace vz {
namespace {

using testing_util::BitmapPtr;
using testing_util::ContentPage;
using testing_util::PagePixel;

// Pixels of each kind on a page image.
struct Counts {
  int red = 0, blue = 0, dark = 0, other = 0;
};

Counts CountPixels(Bitmap* bitmap) {
  Counts counts;
  for (int y = 0; y < bitmap->GetHeight(); ++y) {
    for (int x = 0; x < bitmap->GetWidth(); ++x) {
      const uint32_t p = testing_util::Argb32(bitmap, x, y) & 0xFFFFFF;
      const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (p == 0xFFFFFF) continue;
      if (r > 128 && g < 100 && b < 100)
        ++counts.red;
      else if (b > 128 && r < 100 && g < 100)
        ++counts.blue;
      else if (r < 100 && g < 100 && b < 100)
        ++counts.dark;
      else
        ++counts.other;
    }
  }
  return counts;
}

const char kHelvetica[] = "/Font << /F1 5 0 R >>";
const char kHelveticaObject[] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

BitmapPtr DrawMode(int mode, const std::string& after = "") {
  ContentPage page(100,
                   "1 0 0 rg 0 0 1 RG 2 w BT /F1 60 Tf " + std::to_string(mode) +
                       " Tr 5 30 Td (HI) Tj ET " + after,
                   kHelvetica, {kHelveticaObject});
  return page.Render();
}

class TextRenderTest : public testing_util::EngineModulesTest {};

TEST_F(TextRenderTest, RenderModesFillStrokeHideAndClip) {
  const Counts fill = CountPixels(DrawMode(0).get());
  ASSERT_GT(fill.red, 300);
  EXPECT_EQ(fill.blue, 0);
  const Counts stroke = CountPixels(DrawMode(1).get());
  EXPECT_GT(stroke.blue, 100);
  EXPECT_EQ(stroke.red, 0);
  EXPECT_LT(stroke.blue, fill.red);  // outlines, not filled glyphs
  const Counts both = CountPixels(DrawMode(2).get());
  EXPECT_GT(both.red, 100);
  EXPECT_GT(both.blue, 100);
  for (int invisible : {3, 7}) {
    const Counts none = CountPixels(DrawMode(invisible).get());
    EXPECT_EQ(none.red + none.blue + none.dark + none.other, 0) << invisible;
  }
  // Mode 7 clips what follows to the glyphs: a black square shows as "HI".
  BitmapPtr clipped = DrawMode(7, "0 g 0 0 100 100 re f");
  const Counts inside = CountPixels(clipped.get());
  EXPECT_NEAR(inside.dark, fill.red, fill.red / 5);
  EXPECT_EQ(PagePixel(clipped.get(), 95, 95), 0xFFFFFFFFu);  // outside the glyphs
  // Mode 4 fills and clips.
  const Counts fillClip = CountPixels(DrawMode(4, "0 g 0 0 100 100 re f").get());
  EXPECT_GT(fillClip.dark, fill.red / 2);
  EXPECT_LT(fillClip.red, fill.red / 4);  // the square covers the glyphs but for their edges
}

// Stroking needs outlines: text of a font with neither face nor provider
// outlines is filled instead.
class OutlineLessProvider : public ExternalFontProvider {
 public:
  int32_t GetCharset(const ByteString&, bool, uint32_t, int32_t, int32_t,
                     SubstFontInfo*) override {
    return 1;
  }
  GlyphBox GetGlyphBBox(int32_t, uint16_t, Font*, uint32_t) override { return {0, 800, 800, 0}; }
  int32_t RenderChar(int32_t, uint32_t, Font*, uint32_t, const Matrix* matrix, int32_t* format,
                     int32_t* left, int32_t* top, int32_t* width, int32_t* height,
                     uint8_t** buffer, int32_t* pitch) override {
    const int32_t size = static_cast<int32_t>(matrix->d);
    *format = kExternalGlyphMask8;
    *left = 0;
    *top = size;
    *width = *height = *pitch = size;
    *buffer = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(size * size)));
    for (int32_t i = 0; i < size * size; ++i) (*buffer)[i] = 255;
    return 1;
  }
  PathData* GetGlyphPath(int32_t, uint16_t, Font*, uint32_t) override { return nullptr; }
};

TEST_F(TextRenderTest, StrokingWithoutOutlinesFills) {
  OutlineLessProvider provider;
  GetFontGlobals()->SetExternalFontProvider(&provider);
  ContentPage page(100, "1 0 0 rg 0 0 1 RG BT /F1 20 Tf 1 Tr 10 30 Td <0041> Tj ET",
                   "/Font << /F1 5 0 R >>",
                   {"<< /Type /Font /Subtype /Type0 /BaseFont /SimSun /Encoding /Identity-H"
                    " /DescendantFonts [6 0 R] >>",
                    "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /SimSun /CIDSystemInfo"
                    " << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >> >>"});
  const Counts counts = CountPixels(page.Render().get());
  EXPECT_GT(counts.red, 200);  // the provider's 20 x 20 box, in the fill colour
  EXPECT_EQ(counts.blue, 0);
}

// Type 3: 'a' and 'b' are image glyphs, 'c' draws a blue square over the
// place of both. With a fill alpha of one half, images drawn twice, or after
// the square, would show.
TEST_F(TextRenderTest, Type3ImageGlyphsGoBeforeTheContentGlyphThatFollows) {
  const std::string mask(8, '\0');  // an 8 x 8 image mask that paints everywhere
  ContentPage page(
      100, "/GS1 gs 1 0 0 rg BT /T3 1 Tf 10 10 Td (abc) Tj ET",
      "/Font << /T3 5 0 R >> /ExtGState << /GS1 << /ca 0.5 >> >>",
      {"<< /Type /Font /Subtype /Type3 /FontBBox [-40 0 20 20] /FontMatrix [1 0 0 1 0 0]"
       " /FirstChar 97 /LastChar 99 /Widths [20 20 20] /Encoding << /Type /Encoding"
       " /Differences [97 /img /img /box] >> /CharProcs 6 0 R"
       " /Resources << /XObject << /Im 7 0 R >> >> >>",
       "<< /img 8 0 R /box 9 0 R >>",
       vz_test::StreamBody("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true"
                           " /BitsPerComponent 1", mask),
       vz_test::StreamBody("", "20 0 0 0 16 16 d1 q 16 0 0 16 0 0 cm /Im Do Q"),
       vz_test::StreamBody("", "20 0 d0 0 0 1 rg -40 0 40 16 re f")});
  BitmapPtr image = page.Render();
  ASSERT_NE(image, nullptr);
  // Under the square: its blue at half alpha (the glyph takes the text's
  // alpha) over half-alpha red over white: the image came first, once.
  // (The other order would give 0xBF4080.)
  const uint32_t underSquare = PagePixel(image.get(), 14, 18) & 0xFFFFFF;
  EXPECT_NEAR(static_cast<int>(underSquare >> 16), 0x80, 2) << std::hex << underSquare;
  EXPECT_NEAR(static_cast<int>((underSquare >> 8) & 0xFF), 0x40, 2) << std::hex << underSquare;
  EXPECT_NEAR(static_cast<int>(underSquare & 0xFF), 0xBF, 2) << std::hex << underSquare;
  // An image glyph outside the square: half-alpha red, once.
  ContentPage alone(100, "/GS1 gs 1 0 0 rg BT /T3 1 Tf 10 10 Td (a) Tj ET",
                    "/Font << /T3 5 0 R >> /ExtGState << /GS1 << /ca 0.5 >> >>",
                    {"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 20 20] /FontMatrix [1 0 0 1 0 0]"
                     " /FirstChar 97 /LastChar 97 /Widths [20] /Encoding << /Type /Encoding"
                     " /Differences [97 /img] >> /CharProcs 6 0 R"
                     " /Resources << /XObject << /Im 7 0 R >> >> >>",
                     "<< /img 8 0 R >>",
                     vz_test::StreamBody("/Type /XObject /Subtype /Image /Width 8 /Height 8"
                                         " /ImageMask true /BitsPerComponent 1", mask),
                     vz_test::StreamBody("", "20 0 0 0 16 16 d1 q 16 0 0 16 0 0 cm /Im Do Q")});
  BitmapPtr single = alone.Render();
  ASSERT_NE(single, nullptr);
  const uint32_t half = PagePixel(single.get(), 18, 18) & 0xFFFFFF;
  EXPECT_EQ(half >> 16, 0xFFu);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 2) << std::hex << half;
}

}  // namespace
}  // namespace vz
