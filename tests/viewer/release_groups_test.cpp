// Release groups: what each number frees, and which ones fall through.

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

TEST_F(ReleaseGroupsTest, EachGroupFreesItsOwnAndThoseItFallsInto) {
  const size_t before = host->liveBlocks();
  FillEverything();
  for (int32_t group : {0, 14, -1, 1000}) vz::ReleaseRenderGroup(group);
  EXPECT_NE(nullptr, g_viewer.mainBitmap);
  EXPECT_NE(nullptr, g_viewer.screenImage);

  vz::ReleaseRenderGroup(4);  // then 5
  EXPECT_EQ(nullptr, g_viewer.mainBitmap);
  EXPECT_EQ(nullptr, g_viewer.presentedImage);
  EXPECT_NE(nullptr, g_viewer.minimapBitmap);

  vz::ReleaseRenderGroup(7);  // then 8, but not 6
  EXPECT_EQ(nullptr, g_viewer.minimapWorkBitmap);
  EXPECT_EQ(nullptr, g_viewer.overlayThumbnail);
  EXPECT_NE(nullptr, g_viewer.minimapBitmap);
  vz::ReleaseRenderGroup(6);
  EXPECT_EQ(nullptr, g_viewer.minimapBitmap);

  vz::ReleaseRenderGroup(11);
  EXPECT_EQ(nullptr, g_viewer.thumbnail);
  EXPECT_EQ(nullptr, g_viewer.screenImage);
  EXPECT_NE(nullptr, g_viewer.renderedImage);

  vz::ReleaseRenderGroup(12);
  EXPECT_EQ(nullptr, g_viewer.renderedImage);
  EXPECT_EQ(vz::IntRect(), g_viewer.renderedRect);
  EXPECT_NE(vz::IntRect(), g_viewer.rowBand);

  vz::ReleaseRenderGroup(13);
  EXPECT_EQ(nullptr, g_viewer.renderedBitmap);
  EXPECT_EQ(vz::IntRect(), g_viewer.rowBand);
  EXPECT_EQ(vz::IntRect(), g_viewer.columnBand);

  vz::ReleaseRenderGroup(10);
  for (vz::Rgb565Bitmap* image : g_viewer.scratchImages) EXPECT_EQ(nullptr, image);
  EXPECT_EQ(before, host->liveBlocks());
}

TEST_F(ReleaseGroupsTest, CloseReleasesEveryImageAndShutdownTheHostObjects) {
  const size_t before = host->liveBlocks();
  FillEverything();
  ViewerCloseDocument();
  EXPECT_EQ(before, host->liveBlocks());
  EXPECT_NE(nullptr, g_viewer.fontProvider);
  vz::ReleaseRenderGroup(9);
  EXPECT_EQ(nullptr, g_viewer.fontProvider);
  EXPECT_EQ(nullptr, g_viewer.fileAccess);
}

}  // namespace
}  // namespace vz_test
