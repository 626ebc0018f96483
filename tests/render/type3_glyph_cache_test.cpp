#include <map>
#include <memory>
#include <string>

#include "engine/page/doc_page_data.h"
#include "engine/page/type3_font.h"
#include "engine/render/glyph_bitmap.h"
#include "engine/render/glyph_memory_budget.h"
#include "engine/render/type3_glyph_cache.h"
#include "tests/page/content_test_support.h"
#include "tests/render/glyph_test_support.h"

namespace vz_test {
namespace {

TEST(Type3SnapListTest, NearbyRowsShareOneAndTheListHoldsSixteen) {
  vz::Type3SnapList bottoms;
  EXPECT_EQ(bottoms.Snap(100.3f), 100);
  EXPECT_EQ(bottoms.Snap(100.6f), 100);  // within 0.8 of the stored 100
  EXPECT_EQ(bottoms.Snap(101.2f), 101);  // 1.2 away: a row of its own
  EXPECT_EQ(bottoms.Snap(100.9f), 101);  // the nearer of 100 and 101
  EXPECT_EQ(bottoms.GetCount(), 2);
  for (int i = 0; i < 20; ++i) bottoms.Snap(200.0f + 10 * i);
  EXPECT_EQ(bottoms.GetCount(), vz::Type3SnapList::kCapacity);
  EXPECT_EQ(bottoms.Snap(500.4f), 500);  // rounded, not stored
  EXPECT_EQ(bottoms.Snap(500.7f), 501);
}

// A Type 3 font whose 'A' is an 8 x 8 image mask filling the glyph square
// [0 0 500 500] (inked in its first and last rows), and whose 'B' is drawn
// with a path.
class Type3GlyphCacheTest : public PageModuleTest {
 protected:
  void SetUp() override {
    PageModuleTest::SetUp();
    // Image mask samples of 0 paint: rows 0, 3 and 7 full, the others only at their ends.
    std::string rows;
    for (int i = 0; i < 8; ++i) rows += i == 0 || i == 7 || i == 3 ? '\x00' : '\x7E';
    std::map<int, std::string> objects;
    objects[20] =
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
        " /FirstChar 65 /LastChar 66 /Widths [500 500] /Encoding << /Type /Encoding /Differences"
        " [65 /img /path] >> /CharProcs 21 0 R /Resources << /XObject << /Im0 25 0 R >> >> >>";
    objects[21] = "<< /img 30 0 R /path 31 0 R >>";
    objects[25] = StreamBody(
        "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true /BitsPerComponent 1", rows);
    objects[30] = StreamBody("", "500 0 0 0 500 500 d1 q 500 0 0 500 0 0 cm /Im0 Do Q");
    objects[31] = StreamBody("", "500 0 0 0 500 500 d1 0 0 500 500 re f");
    pdf_ = std::make_unique<vz::testing_support::LoadedPdf>(
        ContentPdf({"BT /F1 12 Tf (A) Tj ET"}, "<< /Font << /F1 20 0 R >> >>", objects));
    ASSERT_NE(pdf_->doc(), nullptr);
    vz::PdfDictionary* dict = pdf_->doc()->GetIndirectObject(20)->AsDictionary();
    vz::Font* font = vz::GetDocPageData(pdf_->doc())->GetFont(pdf_->doc(), dict);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->GetFontType(), vz::FontType::Type3);
    font_ = static_cast<vz::Type3Font*>(font);
    vz::Type3Char* glyph = font_->LoadChar('A');
    ASSERT_NE(glyph, nullptr);
    ASSERT_NE(glyph->image, nullptr) << "the image glyph keeps only its image";
  }
  void TearDown() override {
    pdf_.reset();
    PageModuleTest::TearDown();
  }
  // Glyph space to device pixels for a size in points at 96 DPI (y down).
  static vz::Matrix GlyphToDevice(float size) {
    const float s = 0.001f * size * 96 / 72;
    return GlyphMatrix(s, 0, 0, -s);
  }

  std::unique_ptr<vz::testing_support::LoadedPdf> pdf_;
  vz::Type3Font* font_ = nullptr;
  vz::GlyphMemoryBudget budget_;
};

TEST_F(Type3GlyphCacheTest, UprightImageGlyphsAreStretchedOntoSnappedRows) {
  vz::Type3GlyphCache cache(font_, &budget_);
  vz::GlyphBitmap* mask = cache.LoadGlyph('A', GlyphToDevice(12));  // 500 units: 8 px
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(mask->IsMaskType());
  EXPECT_EQ(mask->GetWidth(), 8);
  EXPECT_EQ(mask->GetHeight(), 8);
  EXPECT_EQ(mask->GetLeft(), 0);
  EXPECT_EQ(mask->GetTop(), 8);  // the image stands on the baseline
  EXPECT_EQ(cache.LoadGlyph('A', GlyphToDevice(12)), mask);
  EXPECT_EQ(cache.GetSizeCacheCount(), 1);
  // The top row of the image is the top row of the mask (no flip).
  const MaskInk top = MeasureInk(mask, 100);
  EXPECT_EQ(top.top, 0);
  EXPECT_EQ(top.bottom, 7);
  // Painted where the samples are 0: row 1 only at its two ends.
  int row1 = 0;
  for (int x = 0; x < 8; ++x) row1 += (mask->GetBPP() == 1 ? (mask->GetScanline(1)[0] >> (7 - x)) & 1
                                                           : mask->GetScanline(1)[x] > 100);
  EXPECT_EQ(row1, 2);

  // A glyph drawn by its content has no mask here; that is remembered.
  EXPECT_EQ(cache.LoadGlyph('B', GlyphToDevice(12)), nullptr);
  EXPECT_EQ(cache.LoadGlyph('Z', GlyphToDevice(12)), nullptr);
}

TEST_F(Type3GlyphCacheTest, TurnedAndBrokenMatrices) {
  vz::Type3GlyphCache cache(font_, &budget_);
  const float s = 0.016f;
  vz::GlyphBitmap* turned = cache.LoadGlyph('A', GlyphMatrix(0, s, s, 0));
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->GetWidth(), 8);
  EXPECT_EQ(turned->GetHeight(), 8);
  EXPECT_EQ(cache.LoadGlyph('A', GlyphMatrix(0, 0, 0, 0)), nullptr);
  EXPECT_EQ(cache.LoadGlyph('A', GlyphMatrix(1e5f, 0, 0, -1e5f)), nullptr);  // 5e7 px
}

}  // namespace
}  // namespace vz_test
