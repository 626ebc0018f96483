#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/base/byte_string.h"
#include "engine/page/external_font_provider.h"
#include "engine/page/font_globals.h"
#include "engine/page/path_data.h"
#include "engine/render/external_glyph.h"
#include "engine/render/glyph_cache.h"
#include "engine/render/glyph_memory_budget.h"
#include "tests/render/glyph_test_support.h"

namespace vz_test {
namespace {

using MaskPtr = std::unique_ptr<vz::GlyphBitmap, vz::EngineDeleter>;

// A provider that draws a 13 x 13 mask (left 0, top 10) with one inked pixel.
class FakeProvider : public vz::ExternalFontProvider {
 public:
  static constexpr int kInkX = 2, kInkY = 1;
  int32_t GetCharset(const vz::ByteString&, bool, uint32_t, int32_t, int32_t,
                     vz::SubstFontInfo*) override {
    return 1;
  }
  vz::GlyphBox GetGlyphBBox(int32_t, uint16_t, vz::Font*, uint32_t) override { return {}; }
  int32_t RenderChar(int32_t, uint32_t, vz::Font*, uint32_t, const vz::Matrix* matrix,
                     int32_t* format, int32_t* left, int32_t* top, int32_t* width,
                     int32_t* height, uint8_t** buffer, int32_t* pitch) override {
    ++calls;
    last = *matrix;
    *format = vz::kExternalGlyphMask8;
    *left = 0;
    *top = 10;
    *width = 13;
    *height = 13;
    *pitch = 16;
    *buffer = static_cast<uint8_t*>(vz::MemAlloc(16 * 13));
    std::memset(*buffer, 0, 16 * 13);
    (*buffer)[kInkY * 16 + kInkX] = 255;
    return answer;
  }
  vz::PathData* GetGlyphPath(int32_t, uint16_t, vz::Font*, uint32_t) override {
    vz::PathData* path = vz::New<vz::PathData>();
    path->AppendRect(0, 0, 0.5f, 0.5f);
    return path;
  }
  int calls = 0;
  int32_t answer = 1;
  vz::Matrix last;
};

class ExternalGlyphTest : public GlyphTest {
 protected:
  void SetUp() override {
    GlyphTest::SetUp();
    vz::GetFontGlobals()->SetExternalFontProvider(&provider_);
    font_ = StandardFont("Helvetica");
    ASSERT_NE(font_, nullptr);
  }
  FakeProvider provider_;
  vz::Font* font_ = nullptr;
};

// The inked pixel lands where the glyph matrix puts it, for every quarter turn
// and mirror: mask pixel (x, y) covers device (left + x, top - y) upward.
TEST_F(ExternalGlyphTest, MasksFollowTheMatrixOrientation) {
  const float s = 20;
  const float orientations[][4] = {{1, 0, 0, 1},  {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0},
                                   {-1, 0, 0, 1}, {1, 0, 0, -1}, {0, 1, 1, 0},   {0, -1, -1, 0}};
  for (const auto& o : orientations) {
    MaskPtr mask(vz::RenderExternalGlyph(font_, 'A', 'A', GlyphMatrix(s * o[0], s * o[1],
                                                                      s * o[2], s * o[3])));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(provider_.last.a, s);  // the provider always draws upright
    EXPECT_EQ(provider_.last.d, s);
    const MaskInk ink = MeasureInk(mask.get());
    ASSERT_EQ(ink.count, 1);
    // Glyph-space centre of the inked pixel, through the orientation.
    const float gx = FakeProvider::kInkX + 0.5f, gy = 10 - FakeProvider::kInkY - 0.5f;
    const float dx = o[0] * gx + o[2] * gy, dy = o[1] * gx + o[3] * gy;
    EXPECT_EQ(mask->GetLeft() + ink.left + 0.5f, dx) << o[0] << o[1] << o[2] << o[3];
    EXPECT_EQ(mask->GetTop() - ink.top - 0.5f, dy) << o[0] << o[1] << o[2] << o[3];
  }
  // Mirrored: flipped horizontally with left -13.
  MaskPtr mirrored(vz::RenderExternalGlyph(font_, 'A', 'A', GlyphMatrix(-s, 0, 0, s)));
  ASSERT_NE(mirrored, nullptr);
  EXPECT_EQ(mirrored->GetLeft(), -13);
  EXPECT_EQ(mirrored->GetTop(), 10);
}

TEST_F(ExternalGlyphTest, SmallDegenerateAndEmptyGlyphs) {
  // Two pixels or less: a half-coverage box, the provider not asked.
  MaskPtr tiny(vz::RenderExternalGlyph(font_, 'A', 'A', GlyphMatrix(1.5f, 0, 0, 1.5f)));
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(tiny->GetWidth(), 2);
  EXPECT_EQ(tiny->GetTop(), 2);
  EXPECT_TRUE(AllBytes(tiny.get(), 0x80));
  EXPECT_EQ(provider_.calls, 0);
  // Squeezed to nothing, or spaces: nothing drawn.
  EXPECT_EQ(vz::RenderExternalGlyph(font_, 'A', 'A', GlyphMatrix(20, 0, 0, 0)), nullptr);
  EXPECT_EQ(vz::RenderExternalGlyph(font_, 32, 32, GlyphMatrix(20, 0, 0, 20)), nullptr);
  EXPECT_EQ(vz::RenderExternalGlyph(font_, 160, 160, GlyphMatrix(20, 0, 0, 20)), nullptr);
  EXPECT_EQ(vz::RenderExternalGlyph(font_, 'A', 'A', GlyphMatrix(20, 0, 0, 5000)), nullptr);
  EXPECT_EQ(provider_.calls, 0);
  provider_.answer = 0;  // the provider declines (its buffer is still freed)
  EXPECT_EQ(vz::RenderExternalGlyph(font_, 'A', 'A', GlyphMatrix(20, 0, 0, 20)), nullptr);
}

TEST_F(ExternalGlyphTest, FacelessCacheAsksTheProviderOncePerSize) {
  vz::Font* faceless = FacelessCidFont("SimSun", "GB1");
  ASSERT_NE(faceless, nullptr);
  ASSERT_EQ(faceless->GetFace(), nullptr);
  ASSERT_EQ(faceless->GetSubstFontInfo()->charset, 1);
  vz::GlyphMemoryBudget budget;
  vz::GlyphCache cache(nullptr, &budget);
  const std::string code("\x00\x41", 2);
  vz::GlyphBitmap* first = cache.LoadGlyphBitmap(faceless, 0x41, GlyphMatrix(20, 0, 0, 20), 0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.LoadGlyphBitmap(faceless, 0x41, GlyphMatrix(20, 0, 0, 20), 0, 0), first);
  EXPECT_EQ(provider_.calls, 1);
  // Outlines of faceless fonts come from the provider too.
  const vz::PathData* path = cache.LoadGlyphPath(faceless, 0x41, 0);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->GetPointCount(), 5);
}

}  // namespace
}  // namespace vz_test
