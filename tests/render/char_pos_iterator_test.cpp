// Character positions of shown strings: vertical origins, and the turned,
// moved and mirrored forms of Japan1 fonts without a program.

#include "engine/render/char_pos_iterator.h"

#include <gtest/gtest.h>

#include "engine/page/cmap_packs.h"
#include "engine/page/gdi_font_provider.h"
#include "engine/page/path_data.h"
#include "tests/page/font_test_support.h"

namespace vz_test {
namespace {

class CharPosIteratorTest : public FontTest {};

TEST_F(CharPosIteratorTest, Japan1VerticalFormsTurnAndMoveAroundTheVerticalOrigin) {
  vz::RegisterJapan1CMapPack();
  vz::RegisterGdiFontProvider();
  vz::Font* font = LoadFontText(
      std::string("<< /Type /Font /Subtype /Type0 /BaseFont /Ryumin-Light /Encoding /Identity-V"
                  " /DescendantFonts [2 0 R] >>"),
      "2 0 obj\n<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Ryumin-Light"
      " /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> /DW 1000 >>\nendobj\n");
  ASSERT_NE(font, nullptr);
  // Codes are CIDs: a kanji, the vertical macron (a quarter turn), the
  // ideographic comma's vertical form (moved up and right), the backslash (mirrored).
  const int32_t codes[] = {2382, 7889, 7887, 97};
  const float positions[] = {-10, -20, -30};
  vz::CharPosIterator chars(4, codes, positions, font, 10, nullptr);
  struct Case {
    float x, y;        // origin in text space
    float a, b, c, d;  // the placement's 2 x 2 part: own transform times the size
  } cases[] = {
      {-5, -8.8f, 10, 0, 0, 10},
      {-5 + 170 / 127.0f, -18.8f + 1270 / 127.0f, 0, -10, 10, 0},
      {-5 + 760 / 127.0f, -28.8f + 760 / 127.0f, 10, 0, 0, 10},
      {-5 + 550 / 127.0f, -38.8f, -10, 0, 0, 10},
  };
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(chars.Load(i));
    EXPECT_NEAR(chars.GetOriginX(), cases[i].x, 1e-3);
    EXPECT_NEAR(chars.GetOriginY(), cases[i].y, 1e-3);
    vz::Matrix placement;
    vz::PathData* owned = nullptr;
    chars.GetGlyphPath(placement, &owned);
    vz::Delete(owned);
    EXPECT_NEAR(placement.a, cases[i].a, 1e-4);
    EXPECT_NEAR(placement.b, cases[i].b, 1e-4);
    EXPECT_NEAR(placement.c, cases[i].c, 1e-4);
    EXPECT_NEAR(placement.d, cases[i].d, 1e-4);
    EXPECT_NEAR(placement.e, cases[i].x, 1e-3);
    EXPECT_NEAR(placement.f, cases[i].y, 1e-3);
  }
}

}  // namespace
}  // namespace vz_test
