// The host's glyph source for fonts without a font program.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/base/memory.h"
#include "engine/core/geometry/matrix.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/entry_frame.h"
#include "viewer/host_font_provider.h"

namespace vz_test {
namespace {

using vz::g_viewer;

// The starting values are ones RenderChar should not leave behind. The buffer begins as a non-null
// dummy address, so a null found later was written by the provider; it must not be dereferenced
// unless the call made a glyph.
struct RenderResult {
  int32_t made = -1;
  int32_t format = -1, left = -1, top = -1, width = -1, height = -1, pitch = -1;
  uint8_t* buffer = reinterpret_cast<uint8_t*>(1);
};

// The engine is built without run-time type information, so the sanitizer's
// dynamic-type check cannot follow calls made from this (RTTI) test code into it.
#define NO_VPTR_CHECK __attribute__((no_sanitize("vptr")))

// The default glyph 0x4E2D and the char code 0x8140 differ on purpose, so a test can tell which of
// the two reached the host.
NO_VPTR_CHECK RenderResult Render(vz::ExternalFontProvider& provider, float scale,
                                  uint32_t glyph = 0x4E2D) {
  RenderResult r;
  const vz::Matrix matrix{scale, 0, 0, scale, 0, 0};
  r.made = provider.RenderChar(0, glyph, nullptr, 0x8140, &matrix, &r.format, &r.left, &r.top,
                               &r.width, &r.height, &r.buffer, &r.pitch);
  return r;
}

// The engine reaches the provider only through its interface.
NO_VPTR_CHECK vz::ExternalFontProvider& InstalledProvider() { return *g_viewer.fontProvider; }

NO_VPTR_CHECK vz::GlyphBox BoxOf(vz::ExternalFontProvider& provider, uint16_t glyph,
                                 uint32_t charCode) {
  return provider.GetGlyphBBox(0, glyph, nullptr, charCode);
}

NO_VPTR_CHECK vz::PathData* PathOf(vz::ExternalFontProvider& provider, uint16_t glyph) {
  return provider.GetGlyphPath(0, glyph, nullptr, 0);
}

using FontProviderTest = ViewerTest;

TEST_F(FontProviderTest, NullMaskStillGivesASizedGlyph) {
  ASSERT_NE(nullptr, g_viewer.fontProvider);
  // The scale is cut down to a whole pixel size, not rounded: 24.9 asks the host for 24. That size
  // also becomes width, height and pitch, even though the host supplies no mask here.
  const RenderResult r = Render(InstalledProvider(), 24.9f);
  EXPECT_EQ(1, r.made);
  EXPECT_EQ(1, host->renderGlyphCalls);
  EXPECT_EQ(24, host->lastGlyphSize);
  EXPECT_EQ(0x4E2Du, host->lastCharacter);  // the glyph value, not the char code
  EXPECT_EQ(1, r.format);
  EXPECT_EQ(24, r.width);
  EXPECT_EQ(24, r.height);
  EXPECT_EQ(24, r.pitch);
  EXPECT_EQ(nullptr, r.buffer);
}

// The mask changes hands without a copy being visible to the host: the callback allocates it with
// ViewerAlloc, and whoever called RenderChar must free it with MemFree.
TEST_F(FontProviderTest, MaskFromViewerAllocPassesToTheCaller) {
  host->onRenderGlyph = [](uint32_t, int32_t* left, int32_t* top, uint8_t** mask, int32_t size) {
    *left = 2;
    *top = 13;
    *mask = static_cast<uint8_t*>(ViewerAlloc(static_cast<size_t>(size) * size));
    if (*mask) std::memset(*mask, 255, static_cast<size_t>(size) * size);
  };
  const RenderResult r = Render(InstalledProvider(), 16.0f);
  ASSERT_EQ(1, r.made);
  ASSERT_NE(nullptr, r.buffer);
  EXPECT_TRUE(host->IsLive(r.buffer));
  EXPECT_EQ(2, r.left);
  EXPECT_EQ(13, r.top);
  // Size 16 gives a mask of 256 bytes, so index 255 is its last one.
  EXPECT_EQ(255, r.buffer[16 * 16 - 1]);
  vz::MemFree(r.buffer);
  EXPECT_FALSE(host->IsLive(r.buffer));
}

TEST_F(FontProviderTest, SizesThatCannotBeDrawnAreNotAskedOfTheHost) {
  // Sizes from 1 to 2048 are accepted after cutting off the fraction: 0.5 becomes 0 and is
  // refused, 2049 is too large, and 2048.5 below still passes as 2048. NaN fails every ordered
  // comparison, and converting it or a huge float to an integer is undefined, so the range has to
  // be tested on the float first.
  const float cases[] = {0.5f, 0.0f, -12.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), 1e9f, 2049.0f};
  for (float scale : cases) {
    EXPECT_EQ(0, Render(InstalledProvider(), scale).made) << scale;
  }
  EXPECT_EQ(0, host->renderGlyphCalls);
  EXPECT_EQ(1, Render(InstalledProvider(), 2048.5f).made);
  EXPECT_EQ(2048, host->lastGlyphSize);
}

TEST_F(FontProviderTest, BoxComesFromTheHost) {
  // Four different edges, and a glyph that differs from the char code, reveal any values swapped
  // on the way to or from the host.
  host->glyphBoxAnswer = {0, -220, 1000, 780};
  const vz::GlyphBox box = BoxOf(InstalledProvider(), 0x3042, 0x82A0);
  EXPECT_EQ(0, box.left);
  EXPECT_EQ(-220, box.top);
  EXPECT_EQ(1000, box.right);
  EXPECT_EQ(780, box.bottom);
  EXPECT_EQ(0x3042u, host->lastGlyph);
  EXPECT_EQ(0x82A0u, host->lastCharCode);
  EXPECT_EQ(nullptr, PathOf(InstalledProvider(), 0x3042));
}

TEST_F(FontProviderTest, WithoutAHostNothingIsDrawn) {
  const HostServices* services = g_viewer.hostServices;
  g_viewer.hostServices = nullptr;  // as before ViewerInit
  vz::ExternalFontProvider& provider = InstalledProvider();
  const vz::GlyphBox box = BoxOf(provider, 65, 65);
  EXPECT_EQ(0, box.left);
  EXPECT_EQ(0, box.top);
  EXPECT_EQ(0, box.right);
  EXPECT_EQ(0, box.bottom);
  EXPECT_EQ(0, Render(provider, 24.0f).made);
  EXPECT_EQ(0, host->renderGlyphCalls);
  // g_viewer outlives this test body, so the services are put back for whatever runs next.
  g_viewer.hostServices = services;
}

// ViewerAlloc gives the host a plain null instead of unwinding through the host's callback. The
// failure is raised only after the callback has returned, so the callback finishes but the code
// after Render does not run, and the frame returns its failure value 0.
TEST_F(FontProviderTest, FailedViewerAllocInTheCallbackTakesTheRoadAfterItReturns) {
  bool hostSawNull = false;
  bool callbackFinished = false;
  host->onRenderGlyph = [&](uint32_t, int32_t*, int32_t*, uint8_t** mask, int32_t size) {
    *mask = static_cast<uint8_t*>(ViewerAlloc(static_cast<size_t>(size) * size));
    hostSawNull = (*mask == nullptr);
    callbackFinished = true;
  };
  host->FailAfter(0);
  bool continued = false;
  const int32_t result = vz::RunFramed(int32_t{0}, [&]() -> int32_t {
    Render(InstalledProvider(), 20.0f);
    continued = true;
    return 1;
  });
  EXPECT_TRUE(hostSawNull);
  EXPECT_TRUE(callbackFinished);
  EXPECT_FALSE(continued);
  EXPECT_EQ(0, result);
  EXPECT_EQ(std::vector<int32_t>{ViewerErrorOutOfMemory}, host->errors);

  // Outside a frame the glyph simply has no mask.
  const RenderResult r = Render(InstalledProvider(), 20.0f);
  // Failing stays on through the second Render, so its null mask comes from a refused allocation
  // as well. With no frame to unwind to, the glyph is still made and no second error is reported.
  host->StopFailing();
  EXPECT_EQ(1, r.made);
  EXPECT_EQ(nullptr, r.buffer);
  EXPECT_EQ(1u, host->errors.size());
}

}  // namespace
}  // namespace vz_test
