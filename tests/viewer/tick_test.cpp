// The time-sliced parse and render through the viewer core's entry points:
// tick sequences under frozen and jumping clocks, scrolling by bands, the
// screen image against a whole-page render, and errors reported from a tick.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/page/page.h"
#include "tests/support/pdf_fixture.h"
#include "tests/viewer/viewer_fixture.h"
#include "tools/support/page_image.h"
#include "viewer/rgb565_bitmap.h"
#include "viewer/viewer_internal.h"

namespace vz_test {
namespace {

using vz::g_viewer;

// One page of the size given whose content is the text given.
std::string PageWithContent(int width, int height, const std::string& content) {
  PdfWriter w("%PDF-1.4\n");
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  w.Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
               std::to_string(height) + "] /Contents 4 0 R >>");
  w.Obj(4, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
               "\nendstream");
  const size_t xref = w.XRefTable();
  w.Trailer("<< /Size 5 /Root 1 0 R >>", xref);
  return w.Text();
}

// Coloured squares in a grid over the page: every region of a render differs.
std::string Squares(int width, int height, int step) {
  std::string content;
  int index = 0;
  for (int y = 0; y < height; y += step) {
    for (int x = 0; x < width; x += step, ++index) {
      content += std::to_string((index * 37) % 100 / 100.0) + " " +
                 std::to_string((index * 61) % 100 / 100.0) + " 0.5 rg " + std::to_string(x) +
                 " " + std::to_string(y) + " " + std::to_string(step - 1) + " " +
                 std::to_string(step - 1) + " re f\n";
    }
  }
  return content;
}

class TickTest : public ViewerTest {
 protected:
  void Open(const std::string& pdf, int32_t viewWidth, int32_t viewHeight, int32_t dpi = 72) {
    path_ = WriteTempFile("tick-" + std::to_string(++files_) + ".pdf", pdf);
    ASSERT_TRUE(host->OpenFile(path_));
    ASSERT_EQ(ViewerOpenOk, ViewerOpenDocument(nullptr, 0));
    ViewerSetDpi(dpi, dpi);
    ViewerSetViewSize(viewWidth, viewHeight);
    ViewerGotoPage(0);
    ASSERT_NE(nullptr, g_viewer.page);
  }
  // Requests the image, then ticks until the core is idle; the tick results.
  std::vector<int32_t> RunToIdle(int limit = 1000) {
    ViewerGetScreenImage(nullptr, nullptr, nullptr, nullptr, 0);
    return TickToIdle(limit);
  }
  std::vector<int32_t> TickToIdle(int limit = 1000) {
    std::vector<int32_t> results;
    int idle = 0;
    while (static_cast<int>(results.size()) < limit && idle < 3) {
      results.push_back(ViewerTick(70));
      idle = (results.back() == 0 && !g_viewer.fullRenderRequested &&
              !g_viewer.minimapRenderPending)
                 ? idle + 1
                 : 0;
    }
    return results;
  }
  uint16_t Presented(int32_t x, int32_t y) const {
    uint16_t pixel;
    std::memcpy(&pixel, host->presentedPixels.data() + y * host->presentedStride + x * 2, 2);
    return pixel;
  }
  std::vector<uint16_t> PresentedImage() const {
    std::vector<uint16_t> pixels;
    for (int32_t y = 0; y < host->presentedHeight; ++y)
      for (int32_t x = 0; x < host->presentedWidth; ++x) pixels.push_back(Presented(x, y));
    return pixels;
  }

  std::string path_;
  int files_ = 0;
};

TEST_F(TickTest, FrozenClockParsesRendersAndPresentsInOneTick) {
  Open(PageWithContent(500, 500, Squares(500, 500, 50)), 200, 300);
  EXPECT_EQ(0, ViewerGetScreenImage(nullptr, nullptr, nullptr, nullptr, 1));  // no image yet
  EXPECT_EQ(1, ViewerTick(70));  // parse, render, present
  EXPECT_EQ(1, host->presentCount);
  EXPECT_EQ(200, host->presentedWidth);
  EXPECT_EQ(0, g_viewer.fullRenderRequested);
  EXPECT_EQ(1, ViewerTick(70));  // the minimap, whole
  EXPECT_EQ(0, g_viewer.minimapRenderPending);
  EXPECT_EQ(1, ViewerTick(70));  // the view again, with the finished minimap
  EXPECT_EQ(2, host->presentCount);
  EXPECT_EQ(0, ViewerTick(70));  // idle
  EXPECT_EQ(0, ViewerTick(70));
  EXPECT_EQ(2, host->presentCount);
  EXPECT_TRUE(host->errors.empty());

  // A repaint presents the stored image without rendering it again.
  const uint16_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  EXPECT_EQ(1, ViewerGetScreenImage(nullptr, &pixels, &width, &height, 1));
  EXPECT_EQ(200, width);
  EXPECT_EQ(1, ViewerTick(70));
  EXPECT_EQ(3, host->presentCount);
  EXPECT_EQ(0, ViewerTick(70));
}

TEST_F(TickTest, JumpingClockPresentsPartsAtEveryInterval) {
  // Thousands of objects, a clock that moves 100 ms at every reading: every
  // engine step pauses, and every tick past the 300 ms interval presents.
  Open(PageWithContent(600, 600, Squares(600, 600, 10)), 240, 320);
  host->SetTickStep(100);
  const std::vector<int32_t> results = RunToIdle();
  int presents = 0;
  for (int32_t r : results) presents += r;
  EXPECT_GT(host->presentCount, 3) << "partial presentations";
  EXPECT_EQ(0, g_viewer.fullRenderRequested);
  EXPECT_EQ(0, g_viewer.minimapRenderPending);
  EXPECT_TRUE(host->errors.empty());

  // Without partial presentations the render shows nothing until it is done.
  ViewerGotoPage(0);
  ViewerSetShowPartial(0);
  const int before = host->presentCount;
  ViewerGetScreenImage(nullptr, nullptr, nullptr, nullptr, 0);
  while (g_viewer.fullRenderRequested) {
    ViewerTick(70);
    if (g_viewer.fullRenderRequested) {
      ASSERT_EQ(before, host->presentCount);
    }
  }
  EXPECT_EQ(before + 1, host->presentCount);
}

TEST_F(TickTest, ScrolledViewEqualsAFreshRenderAndRendersOnlyTheNewBands) {
  const std::string pdf = PageWithContent(600, 800, Squares(600, 800, 20));
  struct Case {
    const char* what;
    int32_t x, y;
    bool rowBand, columnBand;
  } cases[] = {
      {"vertical", 0, -40, true, false},
      {"horizontal", -30, 0, false, true},
      {"diagonal", -30, -40, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(pdf, 200, 300);
    RunToIdle();
    const int before = host->presentCount;
    ViewerScrollTo(c.x, c.y);
    ViewerGetScreenImage(nullptr, nullptr, nullptr, nullptr, 0);
    // The render of the new part: one band, or for a diagonal scroll the rows
    // first and then the columns, presented once at the end.
    int renders = 0;
    vz::IntRect lastClip;
    while (g_viewer.fullRenderRequested) {
      ASSERT_LT(renders, 10);
      if (!g_viewer.mainRenderer) ++renders;
      ViewerTick(70);
      if (g_viewer.fullRenderRequested && c.rowBand && c.columnBand) {
        EXPECT_EQ(before, host->presentCount) << "presented before the view was complete";
      }
    }
    lastClip = g_viewer.mainClip;
    EXPECT_EQ(before + 1, host->presentCount);
    EXPECT_EQ((c.rowBand ? 1 : 0) + (c.columnBand ? 1 : 0), renders);
    if (!c.columnBand) {
      EXPECT_EQ((vz::IntRect{0, 260, 200, 300}), lastClip);
    } else {
      EXPECT_EQ((vz::IntRect{170, 0, 200, 300}), lastClip);
    }
    const std::vector<uint16_t> scrolled = PresentedImage();

    // The same view rendered from nothing.
    ViewerCloseDocument();
    Open(pdf, 200, 300);
    ViewerScrollTo(c.x, c.y);
    RunToIdle();
    EXPECT_EQ(scrolled, PresentedImage());
    ViewerCloseDocument();
  }
}

TEST_F(TickTest, GapMinimapAndPenThroughTheEntryPoints) {
  // A page smaller than the view: the gap colour around it, no overlay.
  Open(PageWithContent(100, 100, "0 0 1 rg 0 0 100 100 re f"), 200, 300);
  RunToIdle();
  EXPECT_EQ(0x9CB3, Presented(0, 0));
  EXPECT_EQ(0x9CB3, Presented(199, 299));
  EXPECT_EQ(0x001F, Presented(100, 150));  // the blue page
  ViewerCloseDocument();

  // A page larger than the view: the minimap with its rings; the pen centres
  // the view on the touched point.
  Open(PageWithContent(1000, 1000, "1 0 0 rg 0 0 1000 1000 re f"), 240, 320);
  RunToIdle();
  const vz::IntRect thumb = vz::ThumbnailRectInView();
  EXPECT_EQ(0x0000, Presented(thumb.left, thumb.top));
  EXPECT_EQ(0x001F, Presented(thumb.left + 1, thumb.top + 5));  // the blue ring
  EXPECT_EQ(0xF800, Presented(thumb.left + 3, thumb.top + 5));  // the red thumbnail
  EXPECT_EQ(2, ViewerPenDown((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2));
  EXPECT_EQ(120 - 500, ViewerGetScrollPos().x);
  ViewerPenUp();
  RunToIdle();
  EXPECT_TRUE(host->errors.empty());
}

TEST_F(TickTest, ScreenImageEqualsTheWholePageRenderInRgb565) {
  // 144 x 216 points at 96 DPI: 192 x 288 pixels, the view's size.
  const std::string pdf = PageWithContent(
      144, 216, "0.2 0.6 0.9 rg 10 10 m 130 40 l 70 200 l h f 0 0 0 RG 3 w 5 5 m 139 211 l S");
  Open(pdf, 192, 288, 96);
  ViewerSetMinimapShown(0);  // the overlay would cover a corner of the page
  RunToIdle();
  ASSERT_EQ(192, host->presentedWidth);
  ASSERT_EQ(288, host->presentedHeight);

  vz::Bitmap* reference = vz_tool::RenderPage(g_viewer.document, 0, 96);
  ASSERT_NE(nullptr, reference);
  ASSERT_EQ(192, reference->GetWidth());
  ASSERT_EQ(288, reference->GetHeight());
  int differences = 0;
  for (int32_t y = 0; y < 288; ++y) {
    const uint8_t* row = reference->GetScanline(y);
    for (int32_t x = 0; x < 192; ++x) {
      const uint16_t expected = static_cast<uint16_t>(((row[x * 4 + 2] >> 3) << 11) |
                                                      ((row[x * 4 + 1] >> 2) << 5) |
                                                      (row[x * 4] >> 3));
      if (Presented(x, y) != expected) ++differences;
    }
  }
  vz::Delete(reference);
  EXPECT_EQ(0, differences);
}

TEST_F(TickTest, ErrorsAreReportedOutsideTheTicksFrame) {
  Open(PageWithContent(100, 100, "0 0 10 10 re f"), 200, 300);
  // A page the content parser refuses: its parse is under way elsewhere.
  g_viewer.page->SetParseState(vz::kPageParsing);
  int frameDepthInCallback = -1;
  void* allocated = reinterpret_cast<void*>(1);
  host->onReportError = [&](int32_t) {
    frameDepthInCallback = g_viewer.frameDepth;
    // An allocation that fails here returns null to the host instead of
    // unwinding through it.
    host->FailAfter(0);
    allocated = ViewerAlloc(64);
    host->StopFailing();
  };
  ViewerGetScreenImage(nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(0, ViewerTick(70));
  ASSERT_EQ(1u, host->errors.size());
  EXPECT_EQ(ViewerErrorParseFailed, host->errors[0]);
  EXPECT_EQ(0, frameDepthInCallback);
  EXPECT_EQ(nullptr, allocated);
  EXPECT_EQ(0, g_viewer.frameDepth);
  EXPECT_NE(nullptr, g_viewer.document);  // no out-of-memory road was taken
  g_viewer.page->SetParseState(vz::kPageNotParsed);
  host->onReportError = nullptr;
  host->errors.clear();
}

TEST_F(TickTest, AHostMayStartTheCoreAgainFromReportError) {
  Open(PageWithContent(100, 100, "0 0 10 10 re f"), 200, 300);
  g_viewer.page->SetParseState(vz::kPageParsing);
  host->onReportError = [&](int32_t) {
    ViewerShutdown();
    ViewerInit(host->services());
  };
  ViewerGetScreenImage(nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(0, ViewerTick(70));
  EXPECT_EQ(nullptr, g_viewer.document);
  EXPECT_EQ(0, g_viewer.frameDepth);
  EXPECT_EQ(0, ViewerTick(70));  // no page: nothing to do
  host->onReportError = nullptr;
  host->errors.clear();
}

TEST_F(TickTest, APartialBandShowsWhatWasOnScreenAroundIt) {
  Open(PageWithContent(600, 800, Squares(600, 800, 5)), 200, 300);
  ViewerSetMinimapShown(0);  // the overlay stays where it is while the page moves
  RunToIdle();
  const std::vector<uint16_t> before = PresentedImage();
  // Scroll down by 40 pixels with a clock that makes every step pause: the
  // first partial presentation of the new row band keeps the moved image
  // above it.
  host->SetTickStep(100);
  g_viewer.progressiveShowInterval = 50;  // present at every paused step
  ViewerSetShowPartial(1);
  ViewerScrollTo(0, -40);
  ViewerGetScreenImage(nullptr, nullptr, nullptr, nullptr, 0);
  const int presents = host->presentCount;
  while (g_viewer.fullRenderRequested && host->presentCount == presents) ViewerTick(70);
  ASSERT_EQ(presents + 1, host->presentCount);
  ASSERT_EQ(1, g_viewer.fullRenderRequested) << "not a partial presentation";
  int same = 0, white = 0;
  for (int32_t y = 0; y < 250; ++y) {
    for (int32_t x = 0; x < 200; ++x) {
      const uint16_t now = Presented(x, y);
      if (now == before[(y + 40) * 200 + x]) ++same;
      if (now == 0xFFFF && before[(y + 40) * 200 + x] != 0xFFFF) ++white;
    }
  }
  EXPECT_EQ(0, white) << "the moved image became white";
  EXPECT_GT(same, 200 * 250 * 9 / 10);
}

}  // namespace
}  // namespace vz_test
