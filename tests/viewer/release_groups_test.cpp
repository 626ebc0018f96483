// Release groups: what a render's release keeps, and that nothing is left.

#include <gtest/gtest.h>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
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

}  // namespace
}  // namespace vz_test
