// Release groups: what a render's release keeps, and that nothing is left.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/page/content_parser.h"
#include "engine/page/page.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/progressive_renderer.h"
#include "engine/render/render_context.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/rgb565_bitmap.h"
#include "viewer/viewer_internal.h"

namespace vz_test {
namespace {

using vz::g_viewer;
using ReleaseGroupsTest = ViewerTest;

vz::Rgb565Bitmap* Image() {
  vz::Rgb565Bitmap* image = vz::New<vz::Rgb565Bitmap>();
  image->Create(4, 4);
  return image;
}

vz::Bitmap* Bitmap32() {
  vz::Bitmap* bitmap = vz::New<vz::Bitmap>();
  bitmap->Create(4, 4, vz::BitmapFormat::Argb);
  return bitmap;
}

void FillEverything() {
  g_viewer.mainBitmap = Bitmap32();
  g_viewer.minimapBitmap = Bitmap32();
  g_viewer.minimapWorkBitmap = Bitmap32();
  g_viewer.renderedBitmap = Bitmap32();
  g_viewer.presentedImage = Image();
  g_viewer.overlayThumbnail = Image();
  g_viewer.thumbnail = Image();
  g_viewer.screenImage = Image();
  g_viewer.renderedImage = Image();
  g_viewer.scratchImages[0] = Image();
  g_viewer.scratchImages[vz::kScratchImageCount - 1] = Image();
  g_viewer.renderedRect = vz::IntRect{1, 2, 3, 4};
  g_viewer.rowBand = vz::IntRect{1, 2, 3, 4};
  g_viewer.columnBand = vz::IntRect{1, 2, 3, 4};
}

// What the viewer relies on: a new render of the page drops the main render's
// images but keeps the minimap and the screen image still shown; the minimap's
// work images go without its finished thumbnail; every group leaves no block
// behind, and a number outside the groups releases nothing.
TEST_F(ReleaseGroupsTest, RendersReleaseTheirOwnImagesAndKeepWhatIsShown) {
  using vz::ReleaseGroup;
  const size_t before = host->liveBlocks();
  FillEverything();
  for (int32_t number : {0, 14, -1, 1000}) vz::ReleaseRenderGroup(static_cast<ReleaseGroup>(number));
  EXPECT_NE(nullptr, g_viewer.mainBitmap);
  EXPECT_NE(nullptr, g_viewer.screenImage);

  vz::ReleaseRenderGroup(ReleaseGroup::MainRender);
  EXPECT_EQ(nullptr, g_viewer.mainBitmap);
  EXPECT_EQ(nullptr, g_viewer.presentedImage);  // a partial image of the old render
  EXPECT_NE(nullptr, g_viewer.minimapBitmap);
  EXPECT_NE(nullptr, g_viewer.screenImage);

  vz::ReleaseRenderGroup(ReleaseGroup::MinimapWork);
  EXPECT_EQ(nullptr, g_viewer.minimapWorkBitmap);
  EXPECT_EQ(nullptr, g_viewer.overlayThumbnail);
  EXPECT_NE(nullptr, g_viewer.minimapBitmap);

  vz::ReleaseRenderGroup(ReleaseGroup::RenderedImage);
  EXPECT_EQ(nullptr, g_viewer.renderedImage);
  EXPECT_EQ(vz::IntRect(), g_viewer.renderedRect);
  EXPECT_NE(nullptr, g_viewer.renderedBitmap);  // a scroll's bands are still to be drawn

  for (ReleaseGroup group : {ReleaseGroup::MinimapRender, ReleaseGroup::ScreenImages,
                             ReleaseGroup::RenderedBitmap, ReleaseGroup::ScratchImages}) {
    vz::ReleaseRenderGroup(group);
  }
  EXPECT_EQ(vz::IntRect(), g_viewer.rowBand);
  EXPECT_EQ(vz::IntRect(), g_viewer.columnBand);
  EXPECT_EQ(before, host->liveBlocks());
}

TEST_F(ReleaseGroupsTest, CloseReleasesEveryImageAndShutdownTheHostObjects) {
  const size_t before = host->liveBlocks();
  FillEverything();
  ViewerCloseDocument();
  EXPECT_EQ(before, host->liveBlocks());
  EXPECT_NE(nullptr, g_viewer.fontProvider);
  vz::ReleaseRenderGroup(vz::ReleaseGroup::HostObjects);
  EXPECT_EQ(nullptr, g_viewer.fontProvider);
  EXPECT_EQ(nullptr, g_viewer.fileAccess);
}

class AlwaysPause : public vz::PauseHandler {
 public:
  int32_t NeedToPauseNow() override { return 1; }
};

// A parse and both renders stopped half way (the renderers keep a walk whose
// saved clip belongs to their device): groups 3, 4 and 6 take everything with
// them, whatever is under way.
TEST_F(ReleaseGroupsTest, ParseAndRendersUnderWayAreReleased) {
  // A grid of some 150 strokes: more than a slice of the renderer.
  ASSERT_TRUE(
      host->OpenFile(std::string(VZ_CORPUS_DIR) + "/debian/libtext-pdf-perl/boon_graph.pdf"));
  ASSERT_EQ(ViewerOpenOk, ViewerOpenDocument(nullptr, 0));
  ViewerGotoPage(0);
  ASSERT_NE(nullptr, g_viewer.page);
  AlwaysPause pause;
  const size_t beforeParse = host->liveBlocks();
  g_viewer.contentParser = vz::New<vz::ContentParser>();
  g_viewer.contentParser->Start(g_viewer.page, &pause, nullptr);
  const size_t beforeRenders = host->liveBlocks();
  struct Render {
    vz::RenderContext*& context;
    vz::ProgressiveRenderer*& renderer;
    vz::Bitmap*& bitmap;
    vz::BitmapDevice*& device;
  };
  for (Render render : {Render{g_viewer.mainContext, g_viewer.mainRenderer, g_viewer.mainBitmap,
                               g_viewer.mainDevice},
                        Render{g_viewer.minimapContext, g_viewer.minimapRenderer,
                               g_viewer.minimapBitmap, g_viewer.minimapDevice}}) {
    render.bitmap = Bitmap32();
    render.device = vz::New<vz::BitmapDevice>();
    ASSERT_TRUE(render.device->Attach(render.bitmap));
    render.context = vz::New<vz::RenderContext>();
    render.context->InitForPage(g_viewer.page, nullptr, 1);
    // Scaled down onto the 4 x 4 bitmap, so that every object is drawn.
    const vz::Matrix matrix{0.005f, 0, 0, -0.005f, 0, 4};
    ASSERT_TRUE(render.context->AppendLayer(g_viewer.page, &matrix));
    render.renderer = vz::New<vz::ProgressiveRenderer>();
    render.renderer->Start(render.context, render.device, &pause);
    ASSERT_EQ(vz::ProgressiveStatus::ToBeContinued, render.renderer->GetStatus());
  }
  g_viewer.minimapWorkBitmap = Bitmap32();
  g_viewer.minimapWorkDevice = vz::New<vz::BitmapDevice>();
  ASSERT_TRUE(g_viewer.minimapWorkDevice->Attach(g_viewer.minimapWorkBitmap));

  vz::ReleaseRenderGroup(vz::ReleaseGroup::MainRender);
  vz::ReleaseRenderGroup(vz::ReleaseGroup::MinimapRender);
  EXPECT_EQ(nullptr, g_viewer.mainRenderer);
  EXPECT_EQ(nullptr, g_viewer.mainDevice);
  EXPECT_EQ(nullptr, g_viewer.minimapContext);
  EXPECT_EQ(nullptr, g_viewer.minimapWorkDevice);
  EXPECT_EQ(beforeRenders, host->liveBlocks());
  // The parser goes in the middle of its parse; the page keeps the objects
  // made so far.
  ASSERT_EQ(vz::ProgressiveStatus::ToBeContinued, g_viewer.contentParser->GetStatus());
  vz::ReleaseRenderGroup(vz::ReleaseGroup::ContentParser);
  EXPECT_EQ(nullptr, g_viewer.contentParser);
  EXPECT_LT(host->liveBlocks(), beforeRenders);
  EXPECT_GT(host->liveBlocks(), beforeParse);
  ViewerCloseDocument();
}

}  // namespace
}  // namespace vz_test
