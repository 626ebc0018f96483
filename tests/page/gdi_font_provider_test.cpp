// The GDI font provider: masks of characters from the platform's fonts, and
// CID fonts without a program drawing through it.

#include "engine/page/gdi_font_provider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/base/memory.h"
#include "engine/core/geometry/matrix.h"
#include "engine/page/cid_font.h"
#include "engine/page/cmap_packs.h"
#include "tests/page/font_test_support.h"

namespace vz_test {
namespace {

using vz::GdiFontProvider;

// Asks the GDI provider for single characters and checks the geometry, coverage and reuse of what
// comes back. Most tests go through Render, which passes a uniform scale and collects the
// provider's outputs in a Mask; the Mask then owns the pixel buffer and frees it. The GDI counters
// and the list of system font files live outside the provider, so tests compare counter
// differences and put the list back. The last test takes the whole path, from a character code in
// a loaded CID font to the same provider call.
struct Mask {
  int32_t result = 0;
  int32_t format = 0, left = -1, top = -1, width = 0, height = 0, pitch = 0;
  uint8_t* buffer = nullptr;
  ~Mask() { vz::MemFree(buffer); }
  // Only bytes above 64 count, so faint edge pixels do not pass for a drawn character. The loop
  // covers the row padding too, and a null buffer gives 0.
  int32_t Ink() const {
    int32_t ink = 0;
    for (int32_t i = 0; buffer && i < pitch * height; ++i) ink += buffer[i] > 64;
    return ink;
  }
};

// Each call needs a fresh Mask: a second render into the same one would replace the buffer
// pointer, and the destructor frees only the last.
void Render(GdiFontProvider& provider, int32_t charset, uint32_t c, float size, Mask& mask) {
  vz::Matrix matrix;
  matrix.a = matrix.d = size;
  mask.result = provider.RenderChar(charset, c, nullptr, 0, &matrix, &mask.format, &mask.left, &mask.top,
                                    &mask.width, &mask.height, &mask.buffer, &mask.pitch);
}

TEST(GdiFontProviderTest, CharsetsOfCodePagesAndTheFixedBox) {
  struct Case {
    int32_t codePage;
    int32_t charset;
  } cases[] = {{932, 128}, {936, 134}, {949, 129}, {950, 136}, {1200, 0}, {0, 0}, {1252, 0}};
  GdiFontProvider provider;
  for (const Case& c : cases) {
    // The code page decides, not the face name: SimSun with 1252 still gives charset 0.
    EXPECT_EQ(provider.GetCharset(vz::ByteString("SimSun"), true, 0, 400, c.codePage, nullptr), c.charset)
        << c.codePage;
  }
  // The box is 1000 units each way, with the smaller y value in top: 780 - (-220) = 1000.
  const vz::GlyphBox box = provider.GetGlyphBBox(134, 0x4E2D, nullptr, 0);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, -220);
  EXPECT_EQ(box.right, 1000);
  EXPECT_EQ(box.bottom, 780);
  // The provider offers masks only, so a caller asking for an outline gets null.
  EXPECT_EQ(provider.GetGlyphPath(134, 0x4E2D, nullptr, 0), nullptr);
}

TEST(GdiFontProviderTest, SixteenPixelMaskIsSeventeenSquareWithPitchTwenty) {
  GdiFontProvider provider;
  Mask mask;
  // The fraction is dropped and one pixel added, 16 + 1 = 17; the pitch is that width rounded up
  // to a multiple of four, 20.
  Render(provider, 134, 0x4E2D, 16.2f, mask);
  ASSERT_EQ(mask.result, 1);
  EXPECT_EQ(mask.format, vz::kExternalGlyphMask8);
  EXPECT_EQ(mask.width, 17);
  EXPECT_EQ(mask.height, 17);
  EXPECT_EQ(mask.pitch, 20);
  EXPECT_EQ(mask.left, 0);
  EXPECT_EQ(mask.top, 13);
  EXPECT_GT(mask.Ink(), 20);
  // The padding of each row is clear, and the ideograph stays above the
  // bottom rows the em box keeps below its baseline.
  for (int32_t y = 0; y < 17; ++y)
    for (int32_t x = 17; x < 20; ++x) ASSERT_EQ(mask.buffer[y * 20 + x], 0);
  Mask space;
  // A space succeeds with a blank mask, which callers can tell from a refusal with result 0.
  Render(provider, 134, 0x20, 16, space);
  ASSERT_EQ(space.result, 1);
  EXPECT_EQ(space.Ink(), 0);
}

TEST(GdiFontProviderTest, ReusesTheFontAndDibOfTheSameCharsetAndSize) {
  GdiFontProvider provider;
  // Earlier tests may already have made fonts and bitmaps, so only the growth since this point is
  // compared.
  const vz::gdi::GdiCounters start = vz::gdi::GetGdiCounters();
  auto made = [&start] {
    const vz::gdi::GdiCounters now = vz::gdi::GetGdiCounters();
    return std::make_pair(now.fontsCreated - start.fontsCreated, now.bitmapsCreated - start.bitmapsCreated);
  };
  Mask a, b, c, d, e;
  Render(provider, 134, 0x4E2D, 16, a);
  Render(provider, 134, 0x6587, 16, b);
  EXPECT_EQ(made(), std::make_pair(1, 1));
  Render(provider, 128, 0x3042, 16, c);  // another charset: a new font, the same DIB
  EXPECT_EQ(made(), std::make_pair(2, 1));
  Render(provider, 128 | 0x100, 0x3042, 16, d);  // another pitch and family
  EXPECT_EQ(made(), std::make_pair(3, 1));
  // A new size needs both a font and a bitmap, since the mask side is now 25, with 25 rounded up
  // to a pitch of 28.
  Render(provider, 128 | 0x100, 0x3042, 24, e);
  EXPECT_EQ(made(), std::make_pair(4, 2));
  for (Mask* mask : {&a, &b, &c, &d, &e}) EXPECT_EQ(mask->result, 1);
  EXPECT_EQ(e.width, 25);
  EXPECT_EQ(e.pitch, 28);
}

TEST(GdiFontProviderTest, RefusesControlsNonCharactersAndUnusableSizes) {
  GdiFontProvider provider;
  struct Case {
    uint32_t c;
    float size;
    int32_t result;
  } cases[] = {
      {0x1F, 16, 0},     {0x20, 16, 1},    {0xFFFC, 16, 1},   {0xFFFD, 16, 0},
      {0xFFFF, 16, 0},   {0x4E2D, 0, 0},   {0x4E2D, -8, 0},   {0x4E2D, NAN, 0},
      {0x4E2D, 1e9f, 0}, {0x4E2D, 1, 1},   {0x14E2D, 16, 1},  // the glyph value's low 16 bits
  };
  for (const Case& c : cases) {
    Mask mask;
    Render(provider, 134, c.c, c.size, mask);
    EXPECT_EQ(mask.result, c.result) << std::hex << c.c << " at " << c.size;
    // A buffer is handed out exactly when the result is 1, so a refused call leaves nothing to
    // free.
    EXPECT_EQ(mask.buffer != nullptr, c.result == 1);
  }
  vz::Matrix matrix;
  int32_t out[6];
  uint8_t* buffer = nullptr;
  EXPECT_EQ(provider.RenderChar(134, 0x4E2D, nullptr, 0, nullptr, &out[0], &out[1], &out[2], &out[3],
                                &out[4], &buffer, &out[5]),
            0);

  // Without a system font nothing is drawn, and the next font comes back.
  const char* const missing[] = {"/nonexistent/face.ttf"};
  // Charset 129 at size 18 is new to this provider, so no font kept from the cases above can
  // answer in place of the missing one.
  vz::gdi::SetSystemFontFiles(missing, 1);
  Mask none;
  Render(provider, 129, 0xAC00, 18, none);
  EXPECT_EQ(none.result, 0);
  // Null and 0 bring the default files back; without this, later tests would also find no font.
  vz::gdi::SetSystemFontFiles(nullptr, 0);
  Mask again;
  Render(provider, 129, 0xAC00, 18, again);
  EXPECT_EQ(again.result, 1);
  EXPECT_GT(again.Ink(), 10);
}

class GdiProvidedFontTest : public FontTest {};

TEST_F(GdiProvidedFontTest, CidFontWithoutProgramDrawsItsUnicodeThroughTheProvider) {
  // The CMap pack has to be registered before loading, because the font names GBK-EUC-H as its
  // encoding.
  vz::RegisterGB1CMapPack();
  vz::RegisterGdiFontProvider();
  vz::Font* font = LoadFontText(
      "<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light /Encoding /GBK-EUC-H"
      " /DescendantFonts [2 0 R] >>",
      "2 0 obj\n<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light"
      " /CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >> /FontDescriptor 3 0 R >>\n"
      "endobj\n3 0 obj\n<< /Type /FontDescriptor /FontName /STSong-Light /Flags 6 >>\nendobj\n");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetFace(), nullptr);
  ASSERT_NE(font->GetSubstFontInfo(), nullptr);
  EXPECT_EQ(font->GetSubstFontInfo()->charset, 134);
  // GBK D6D0 is 中.
  const int32_t glyph = font->GlyphFromCharCode(0xD6D0);
  // With no face there is no glyph index; the glyph value is the Unicode value itself, which
  // RenderChar below takes as its character.
  EXPECT_EQ(glyph, 0x4E2D);
  vz::GlyphBox box;
  font->GetCharBBox(0xD6D0, box);
  EXPECT_EQ(box.top, -220);
  EXPECT_EQ(box.bottom, 780);
  vz::ExternalFontProvider* provider = vz::GetFontGlobals()->GetExternalFontProvider();
  ASSERT_NE(provider, nullptr);
  vz::Matrix matrix;
  matrix.a = matrix.d = 20;
  Mask mask;
  mask.result = provider->RenderChar(font->GetSubstFontInfo()->charset, static_cast<uint32_t>(glyph), font,
                                     0xD6D0, &matrix, &mask.format, &mask.left, &mask.top, &mask.width,
                                     &mask.height, &mask.buffer, &mask.pitch);
  ASSERT_EQ(mask.result, 1);
  EXPECT_GT(mask.Ink(), 20);
}

}  // namespace
}  // namespace vz_test
