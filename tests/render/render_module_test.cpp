/*
 * Checks the engine's modules and the rendering helpers around them: which modules report
 * themselves available, how page content is drawn under a clip, when an image loader is made and
 * which document a glyph cache belongs to. These tests share the engine fixture and work on a
 * hand-made content holder or on small PDF files built in memory. The colour scheme and the
 * reduced-resolution buffer are tested without the fixture, on plain values and a bitmap.
 */
#include "engine/render/render_module.h"

#include <gtest/gtest.h>

#include "engine/core/objects/pdf_stream.h"
#include "engine/page/font.h"
#include "engine/page/font_factory.h"
#include "engine/page/image_loader.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/device_buffer.h"
#include "engine/render/font_glyph_cache.h"
#include "engine/render/render_context.h"
#include "engine/render/render_options.h"
#include "tests/core/parser/parser_test_support.h"
#include "tests/page/page_test_support.h"
#include "tests/render/page_objects_util.h"
#include "tests/render/render_test_util.h"

namespace vz {
namespace {

using testing_util::AddRect;
using testing_util::Argb32;
using testing_util::MakeFilled;

using RenderModuleTest = testing_util::EngineModulesTest;

TEST_F(RenderModuleTest, DefaultModulesLeaveTheImageCodecsEmpty) {
  ModuleManager* modules = GetModuleManager();
  EXPECT_EQ(1, modules->GetRenderModule()->IsAvailable());
  EXPECT_EQ(1, modules->GetPageModule()->IsAvailable());
  EXPECT_EQ(1, modules->GetJpegModule()->IsAvailable());
  EXPECT_EQ(1, modules->GetFaxModule()->IsAvailable());
  // The getters are used without a null check: a module that is not available is still an object,
  // and it answers 0.
  EXPECT_EQ(0, modules->GetJbig2Module()->IsAvailable());
  EXPECT_EQ(0, modules->GetJpxModule()->IsAvailable());
  EXPECT_EQ(0, modules->GetColorMgmtModule()->IsAvailable());
  EXPECT_NE(nullptr, modules->GetRenderModule()->GetGlobalRenderData());
}

TEST_F(RenderModuleTest, RenderContentDrawsInsideTheClipAndRestoresIt) {
  testing_util::BitmapPtr bitmap = MakeFilled(8, 8, BitmapFormat::Argb, 0xFFFFFFFF);
  BitmapDevice device;
  ASSERT_TRUE(device.Attach(bitmap.get()));
  // Smaller than the bitmap on purpose: a clip reset to the full 8 by 8 instead of restored would
  // fail the check after drawing.
  ASSERT_TRUE(device.SetClipRect(IntRect{1, 1, 7, 7}));
  ContentHolder holder;
  // Covers the whole bitmap, so only the clip passed to RenderContent can keep the red to columns
  // and rows 2 and 3.
  AddRect(holder, 0, 0, 8, 8, 1, 0, 0);
  const IntRect clip{2, 2, 4, 4};
  GetModuleManager()->GetRenderModule()->RenderContent(&device, &holder, nullptr, Matrix(), &clip,
                                                       nullptr);
  EXPECT_EQ((IntRect{1, 1, 7, 7}), device.GetClipBox());
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 4 && y >= 2 && y < 4;
      EXPECT_EQ(inside ? 0xFFFF0000u : 0xFFFFFFFFu, Argb32(bitmap.get(), x, y)) << x << "," << y;
    }
  }
}

TEST_F(RenderModuleTest, ImageLoaderOnlyForAnImage) {
  // Object 2 holds 2 pixels of 3 one-byte components, 6 bytes in all. The length is given
  // explicitly because the data contains zero bytes, and a plain C string would end at the first
  // one.
  testing_support::LoadedPdf pdf(testing_support::FileOf(
      {{1, "<< /Type /Catalog >>"},
       {2, vz_test::StreamBody("/Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB "
                               "/BitsPerComponent 8",
                               std::string("\xff\0\0\0\0\xff", 6))},
       {3, vz_test::StreamBody("/Subtype /Form /BBox [0 0 1 1]", "0 0 1 1 re f")}}));
  RenderModule* module = GetModuleManager()->GetRenderModule();
  ImageLoader* image =
      module->CreateImageLoader(pdf.doc(), pdf.doc()->GetIndirectObject(2)->AsStream());
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(2, image->GetWidth());
  // The caller owns the loader and must release it, here while the document it was made from still
  // exists.
  Delete(image);
  // Not an image: nothing is kept (the sanitizers see a leak).
  EXPECT_EQ(nullptr,
            module->CreateImageLoader(pdf.doc(), pdf.doc()->GetIndirectObject(3)->AsStream()));
}

TEST_F(RenderModuleTest, GlyphCachesBelongToTheFontsDocument) {
  const std::string file = testing_support::FileOf(
      {{1, "<< /Type /Catalog >>"}, {2, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}});
  // The same bytes loaded twice: the fonts are equal in content, so only the document can tell
  // their caches apart.
  testing_support::LoadedPdf first(file), second(file);
  auto load = [](Document* document) {
    std::unique_ptr<Font, EngineDeleter> font(
        CreateFont(document, document ? document->GetIndirectObject(2)->GetDict() : nullptr));
    // A font that fails to load is freed when the lambda returns, and the caller gets null.
    return font && font->Load() ? std::move(font) : nullptr;
  };
  // Declared after the documents, so the fonts are destroyed before them.
  const auto inFirst = load(first.doc()), inSecond = load(second.doc());
  ASSERT_TRUE(inFirst && inSecond && inFirst->GetFace());
  GlyphCache* cache = GetFontGlyphCache(inFirst.get());
  EXPECT_EQ(first.doc()->GetRenderData()->GetGlyphCaches().GetFaceCache(inFirst->GetFace()), cache);
  EXPECT_EQ(cache, GetFontGlyphCache(inFirst.get()));
  EXPECT_NE(cache, GetFontGlyphCache(inSecond.get()));
  // Without this check a null cache for the second font would pass the comparison above.
  EXPECT_NE(nullptr, GetFontGlyphCache(inSecond.get()));
}

TEST(ColorSchemeTest, ModesMapColoursAndKeepAlpha) {
  RenderOptions replace;
  replace.colorMode = kColorSchemeReplaceExtremes;
  replace.lightColor = 0xFFFFFF;
  replace.darkColor = 0x000000;
  RenderOptions ramp;
  ramp.colorMode = kColorSchemeRamp;
  // The scheme colours have red in the low byte while the mapped values are ARGB, so the outer
  // bytes change places: 0x00FFFF comes out as FFFF00 and 0x800000 as 000080.
  ramp.lightColor = 0x00FFFF;  // yellow (red in the low byte)
  ramp.darkColor = 0x800000;   // dark blue
  RenderOptions white;
  white.colorMode = kColorSchemeAllWhite;
  // Null options return the input unchanged. The all-white mode ignores its input altogether, so
  // even alpha 0 comes out as opaque white.
  struct Case {
    const RenderOptions* options;
    uint32_t in, out;
  } cases[] = {
      {nullptr, 0x80102030, 0x80102030},
      {&replace, 0xFF101010, 0xFF000000},  // near black becomes the dark colour
      {&replace, 0x7F101010, 0x7F000000},  // with its alpha
      {&replace, 0xFF808080, 0xFF808080},  // mid grey stays
      {&replace, 0xFFF0F0F0, 0xFFFFFFFF},  // near white becomes the light colour
      {&replace, 0xFF20FF20, 0xFF20FF20},  // dark by level but far from grey
      {&ramp, 0xFF000000, 0xFF000080},
      {&ramp, 0x40FFFFFF, 0x40FFFF00},
      {&white, 0x00000000, 0xFFFFFFFF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.out, ApplyColorScheme(c.options, c.in)) << std::hex << c.in;
}

TEST(DeviceBufferTest, HasHalfTheResolutionOfADeviceWithoutPhysicalSize) {
  testing_util::BitmapPtr bitmap = MakeFilled(400, 300, BitmapFormat::Rgb32, 0xFFFFFFFF);
  BitmapDevice device;
  ASSERT_TRUE(device.Attach(bitmap.get()));
  DeviceBuffer buffer;
  // The rectangle is 200 by 100 device pixels, which at half resolution gives a buffer of 100 by
  // 50.
  ASSERT_TRUE(buffer.Init(nullptr, &device, IntRect{10, 20, 210, 120}, nullptr, 150));
  EXPECT_EQ(100, buffer.GetBitmap()->GetWidth());
  EXPECT_EQ(50, buffer.GetBitmap()->GetHeight());
  // Device (10, 20) is the buffer's corner.
  float x = 10, y = 20;
  buffer.GetMatrix().TransformPoint(x, y);
  EXPECT_EQ(0, x);
  EXPECT_EQ(0, y);
  // Stretched back over the rectangle.
  buffer.GetBitmap()->Clear(0xFF00FF00);
  buffer.OutputToDevice();
  // The first and last pixels of the half-open rectangle are green; column 210 is one past its
  // right edge and stays white.
  EXPECT_EQ(0xFF00FF00u, Argb32(bitmap.get(), 10, 20));
  EXPECT_EQ(0xFF00FF00u, Argb32(bitmap.get(), 209, 119));
  EXPECT_EQ(0xFFFFFFFFu, Argb32(bitmap.get(), 210, 119));
}

}  // namespace
}  // namespace vz
