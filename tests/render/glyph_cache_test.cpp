#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/page/path_data.h"
#include "engine/render/glyph_cache.h"
#include "engine/render/glyph_memory_budget.h"
#include "tests/render/glyph_test_support.h"

namespace vz_test {
namespace {

using vz::GlyphBitmap;
using vz::GlyphCache;
using vz::GlyphMemoryBudget;

class GlyphCacheTest : public GlyphTest {
 protected:
  void SetUp() override {
    GlyphTest::SetUp();
    font_ = StandardFont("Helvetica");
    ASSERT_NE(font_, nullptr);
    ASSERT_NE(font_->GetFace(), nullptr);
  }
  vz::Font* font_ = nullptr;
  GlyphMemoryBudget budget_{1 << 30};
};

TEST_F(GlyphCacheTest, KeysToOneTenThousandthAndIgnoresTranslation) {
  GlyphCache cache(font_->GetFace(), &budget_);
  const float em = 16.0f;  // 12 pt at 96 DPI
  GlyphBitmap* base = cache.LoadGlyphBitmap(font_, 'a', GlyphMatrix(em, 0, 0, em), 0, 0);
  ASSERT_NE(base, nullptr);
  vz::Matrix moved = GlyphMatrix(em, 0, 0, em);
  moved.e = 123.25f;
  moved.f = -7.5f;
  struct Case {
    vz::Matrix matrix;
    int32_t width, mode;
    bool same;
  } cases[] = {
      {moved, 0, 0, true},
      {GlyphMatrix(em * 1.000001f, 0, 0, em * 1.000001f), 0, 0, true},  // 12.00001 pt
      {GlyphMatrix(em * 1.0001f, 0, 0, em * 1.0001f), 0, 0, false},    // 12.001 pt
      {GlyphMatrix(em, 0, 0, em), 556, 0, false},                       // another width
      {GlyphMatrix(em, 0, 0, em), 0, vz::kGlyphLcd, false},
  };
  for (const Case& c : cases) {
    GlyphBitmap* mask = cache.LoadGlyphBitmap(font_, 'a', c.matrix, c.width, c.mode);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask == base, c.same) << c.matrix.a << " width " << c.width << " mode " << c.mode;
  }
  EXPECT_EQ(cache.GetSizeCacheCount(), 4);
}

TEST_F(GlyphCacheTest, BrokenMatricesMakeNoMaskAndNoSizeCache) {
  GlyphCache cache(font_->GetFace(), &budget_);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const vz::Matrix broken[] = {
      GlyphMatrix(nan, 0, 0, 16), GlyphMatrix(16, 0, 0, inf), GlyphMatrix(0, 0, 0, 0),
      GlyphMatrix(16, 16, 16, 16),   // singular: the glyph collapses to a line
      GlyphMatrix(1e7f, 0, 0, 1e7f),  // beyond any key or FreeType transform
  };
  for (const vz::Matrix& m : broken) {
    EXPECT_EQ(cache.LoadGlyphBitmap(font_, 'H', m, 0, 0), nullptr) << m.a << " " << m.d;
    EXPECT_EQ(cache.RenderGlyph(font_, 'H', 'H', m, 0, 0), nullptr);
  }
  EXPECT_EQ(cache.GetSizeCacheCount(), 0);
  // Finite and invertible, but far too tall for a mask: remembered as none.
  EXPECT_EQ(cache.LoadGlyphBitmap(font_, 'H', GlyphMatrix(0.5f, 0, 0, 9000), 0, 0), nullptr);
  EXPECT_EQ(cache.LoadGlyphBitmap(font_, 'H', GlyphMatrix(3000, 0, 0, 3000), 0, vz::kGlyphMono),
            nullptr);
}

// Loads 'a'..'z' at one em size in a drawing of its own.
void DrawAlphabet(GlyphCache& cache, vz::Font* font, float em) {
  cache.GetBudget()->BeginDrawing();
  for (char c = 'a'; c <= 'z'; ++c)
    ASSERT_NE(cache.LoadGlyphBitmap(font, static_cast<uint8_t>(c), GlyphMatrix(em, 0, 0, em), 0, 0),
              nullptr);
}

TEST_F(GlyphCacheTest, BudgetReleasesLeastRecentlyUsedSizes) {
  size_t oneSize = 0;
  {
    GlyphMemoryBudget measure(1 << 30);
    GlyphCache cache(font_->GetFace(), &measure);
    DrawAlphabet(cache, font_, 30);
    oneSize = measure.GetUsed();
  }
  ASSERT_GT(oneSize, 4u * 1024);
  // Room for two sizes and a half.
  GlyphMemoryBudget budget(oneSize * 5 / 2);
  GlyphCache cache(font_->GetFace(), &budget);
  GlyphCache other(font_->GetFace(), &budget);  // another face's cache sharing the budget
  DrawAlphabet(cache, font_, 30);
  DrawAlphabet(other, font_, 30);
  // Using the first cache's size again leaves the other's the oldest.
  DrawAlphabet(cache, font_, 30);
  DrawAlphabet(cache, font_, 29);
  EXPECT_LE(budget.GetUsed(), budget.GetLimit());
  EXPECT_EQ(other.GetSizeCacheCount(), 0);
  EXPECT_EQ(cache.GetSizeCacheCount(), 2);

  // A zoom sweep stays within the limit, give or take the drawing under way.
  for (int step = 0; step < 40; ++step) {
    DrawAlphabet(cache, font_, 10.0f + step);
    EXPECT_LE(budget.GetUsed(), budget.GetLimit() + oneSize * 2) << step;
  }
}

TEST_F(GlyphCacheTest, NothingOfTheCurrentDrawingIsReleased) {
  GlyphMemoryBudget budget(1024);  // smaller than any one size
  {
    GlyphCache cache(font_->GetFace(), &budget);
    budget.BeginDrawing();
    std::vector<GlyphBitmap*> held;
    for (int size = 20; size < 26; ++size) {
      GlyphBitmap* mask = cache.LoadGlyphBitmap(font_, 'g', GlyphMatrix(size, 0, 0, size), 0, 0);
      ASSERT_NE(mask, nullptr);
      held.push_back(mask);
    }
    EXPECT_EQ(cache.GetSizeCacheCount(), 6);
    // Still readable (the sanitizer build catches a freed one).
    for (GlyphBitmap* mask : held) EXPECT_GT(MeasureInk(mask).count, 0);
    budget.BeginDrawing();
    cache.LoadGlyphBitmap(font_, 'g', GlyphMatrix(40, 0, 0, 40), 0, 0);
    EXPECT_EQ(cache.GetSizeCacheCount(), 1);
  }
  EXPECT_EQ(budget.GetUsed(), 0u);
}

TEST_F(GlyphCacheTest, OutlinesAreCachedInEmUnits) {
  GlyphCache cache(font_->GetFace(), &budget_);
  const vz::PathData* path = cache.LoadGlyphPath(font_, 'H', 0);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(cache.LoadGlyphPath(font_, 'H', 0), path);
  const vz::FloatRect box = path->GetBoundingBox();
  // The substitute's H: cap height 0.688 em, about 0.6 em wide.
  EXPECT_NEAR(box.top, 0.688, 0.01);
  EXPECT_NEAR(box.bottom, 0.0, 0.01);
  EXPECT_GT(box.right - box.left, 0.5);
  EXPECT_LT(box.right - box.left, 0.7);
  EXPECT_EQ(path->GetFlag(0), vz::kPathMoveTo);
  EXPECT_TRUE(path->GetFlag(path->GetPointCount() - 1) & vz::kPathCloseFlag);
}

// Fonts without their program share the substitute face; each glyph is fitted
// to its font's own width, masks and outlines alike, within half to twice the
// glyph's own width.
TEST_F(GlyphCacheTest, SubstituteGlyphsAreFittedToTheFontsWidths) {
  GlyphCache cache(font_->GetFace(), &budget_);
  const int32_t natural = font_->GetCharWidth('H');
  const vz::Matrix em40 = GlyphMatrix(40, 0, 0, 40);
  const MaskInk plainInk = MeasureInk(cache.LoadGlyphBitmap(font_, 'H', em40, natural, 0));
  const vz::PathData* plainPath = cache.LoadGlyphPath(font_, 'H', natural);
  ASSERT_NE(plainPath, nullptr);
  const float plainWidth = plainPath->GetBoundingBox().right - plainPath->GetBoundingBox().left;
  struct Case {
    int32_t width;
    float scale;
  } cases[] = {{natural * 2, 2.0f}, {natural / 2, 0.5f}, {natural * 5, 2.0f}, {natural / 5, 0.5f}};
  for (const Case& c : cases) {
    // Two widths, so that the font does not count as fixed-pitch.
    vz::Font* font = LoadFontText(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Fitted /FirstChar 72 /LastChar 73 /Widths [" +
        std::to_string(c.width) + " 278] >>");
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->GetFace(), font_->GetFace()) << c.width;
    GlyphBitmap* mask = cache.LoadGlyphBitmap(font, 'H', em40, c.width, 0);
    ASSERT_NE(mask, nullptr) << c.width;
    const MaskInk ink = MeasureInk(mask);
    EXPECT_NEAR(ink.right - ink.left + 1, (plainInk.right - plainInk.left + 1) * c.scale, 2)
        << c.width;
    EXPECT_EQ(ink.bottom - ink.top, plainInk.bottom - plainInk.top) << c.width;
    const vz::PathData* path = cache.LoadGlyphPath(font, 'H', c.width);
    ASSERT_NE(path, nullptr) << c.width;
    const vz::FloatRect box = path->GetBoundingBox();
    EXPECT_NEAR(box.right - box.left, plainWidth * c.scale, 0.01) << c.width;
  }
  // The unfitted outline is still the one the first font gets.
  EXPECT_EQ(cache.LoadGlyphPath(font_, 'H', natural), plainPath);
}

}  // namespace
}  // namespace vz_test
