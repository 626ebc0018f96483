/*
 * Checks a render device in two ways: with a driver that only records rectangles, path calls and
 * bitmap transfers, and with a bitmap device whose pixels are read back. The recording tests
 * choose a capability word and whether rectangle fills are accepted, then draw and compare the
 * driver's records, which show the route the device took. The bitmap test runs one device through
 * a chain of steps, so its later expectations rest on the pixels and the clip that earlier steps
 * left behind.
 */
#include "engine/render/render_device.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/page/graph_state.h"
#include "engine/page/path_data.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/blend.h"
#include "tests/render/render_test_util.h"

namespace vz {
namespace {

using testing_util::Argb32;
using testing_util::BitmapPtr;
using testing_util::Make;
using testing_util::MakeFilled;
using testing_util::SetPath;

// A driver that records what the device asks of it.
class RecordingDriver : public DeviceDriver {
 public:
  RecordingDriver(int caps, bool fillsRects) : caps_(caps), fillsRects_(fillsRects) {}

  int GetCaps(int capId) const override {
    switch (capId) {
      case kCapWidth:
        return 100;
      case kCapHeight:
        return 50;
      case kCapBitsPerPixel:
        return 32;
      case kCapRenderCaps:
        return caps_;
      default:
        return 0;
    }
  }
  void SaveState() override {}
  void RestoreState() override {}
  bool SetClipPathFill(const PathData&, const Matrix*, int) override { return true; }
  bool DrawPath(const PathData&, const Matrix*, const GraphState*, uint32_t, uint32_t,
                int) override {
    ++paths;
    return true;
  }
  // The rectangle is recorded before the answer is given, so a refused fill counts too: the "rect
  // refused" case expects one rectangle and then one path.
  bool FillRect(const IntRect& rect, uint32_t) override {
    rects.push_back(rect);
    return fillsRects_;
  }
  ClipHandle SaveClip() override { return nullptr; }
  bool RestoreClip(ClipHandle) override { return true; }
  bool GetClipBox(IntRect& box) override {
    box = clip;
    return true;
  }
  bool FreeClip(ClipHandle) override { return true; }
  bool SetDIBits(BitmapSource*, uint32_t, const IntRect&, int, int, BlendMode) override {
    ++transfers;
    return true;
  }
  bool StretchDIBits(BitmapSource*, uint32_t, int, int, int, int, const IntRect&,
                     int) override {
    ++transfers;
    return true;
  }

  int paths = 0;
  int transfers = 0;
  std::vector<IntRect> rects;
  IntRect clip{0, 0, 100, 50};

 private:
  int caps_;
  bool fillsRects_;
};

struct Recorded {
  explicit Recorded(int caps, bool fillsRects = true) {
    driver = New<RecordingDriver>(caps, fillsRects);
    device.SetDeviceDriver(driver);
  }
  RenderDevice device;
  RecordingDriver* driver;  // owned by the device
};

TEST(RenderDeviceTest, CachesTheDriversInformation) {
  Recorded r(0x1B1);
  EXPECT_EQ(r.device.GetWidth(), 100);
  EXPECT_EQ(r.device.GetHeight(), 50);
  EXPECT_EQ(r.device.GetBPP(), 32);
  EXPECT_EQ(r.device.GetRenderCaps(), 0x1B1u);
  EXPECT_EQ(r.device.GetClipBox(), (IntRect{0, 0, 100, 50}));
  // One Bitmap is created twice, so the second format check also shows that the earlier Rgb format
  // was replaced.
  Bitmap compatible;
  ASSERT_TRUE(r.device.CreateCompatibleBitmap(&compatible, 3, 2));
  EXPECT_EQ(compatible.GetFormat(), BitmapFormat::Rgb);
  BitmapDevice argb;
  ASSERT_TRUE(argb.Create(4, 4, BitmapFormat::Argb));
  EXPECT_EQ(argb.GetRenderCaps(), 0x1F1u);
  ASSERT_TRUE(argb.CreateCompatibleBitmap(&compatible, 3, 2));
  EXPECT_EQ(compatible.GetFormat(), BitmapFormat::Argb);
}

// A narrow side is snapped to its rounded width by dropping the edge pixel with the wider
// uncovered gap. From 10.3 to 12.4 three columns are touched, but the width 2.1 rounds to 2; the
// gaps are 0.3 on the left and 13 - 12.4 = 0.6 on the right, so column 12 goes and [10, 12)
// remains. From 10.5 to 15.5 the width is 5, yet all six touched columns are kept.
TEST(RenderDeviceTest, ThinRectanglesSnapToTheirRoundedSize) {
  struct Case {
    float x0, x1;
    int left, right;  // filled columns [left, right)
  } cases[] = {
      {10.2f, 10.6f, 10, 11},  // width rounds to 0: one column
      {10.3f, 12.4f, 10, 12},  // rounded width 2: the wider right gap loses its column
      {10.6f, 12.7f, 11, 13},  // the wider left gap loses its column
      {10.6f, 11.5f, 11, 12},  // one column, on the side where more of it lies
      {10.0f, 20.0f, 10, 20},  // whole pixels stay as they are
      {10.5f, 15.5f, 10, 16},  // wide rectangles cover every pixel they touch
      {-1e30f, 3.5f, -64, 4},  // far edges are cut, not snapped
  };
  for (const Case& c : cases) {
    Recorded r(0x1B1);
    PathData rect;
    ASSERT_TRUE(rect.AppendRect(c.x0, 20.25f, c.x1, 20.75f));  // rows: the same rules
    ASSERT_TRUE(r.device.DrawPath(rect, nullptr, nullptr, 0xFF000000, 0, kFillNonZero));
    ASSERT_EQ(r.driver->rects.size(), 1u) << c.x0;
    EXPECT_EQ(r.driver->rects[0], (IntRect{c.left, 20, c.right, 21})) << c.x0 << " " << c.x1;
    EXPECT_EQ(r.driver->paths, 0);
  }
  // Through a matrix (y flipped) the rectangle is snapped in device space.
  Recorded flipped(0x1B1);
  PathData rect;
  ASSERT_TRUE(rect.AppendRect(0, 0, 5, 0.4f));
  // x becomes 2x + 10, so 0 to 5 gives 10 to 20; y becomes 40 - 2y, so 0 to 0.4 gives 40 to 39.2,
  // which is row 39 alone. Rounding the height up to 1 before the matrix would have filled two
  // rows.
  const Matrix flip{2, 0, 0, -2, 10, 40};
  flipped.device.DrawPath(rect, &flip, nullptr, 0xFF000000, 0, kFillNonZero);
  ASSERT_EQ(flipped.driver->rects.size(), 1u);
  EXPECT_EQ(flipped.driver->rects[0], (IntRect{10, 39, 20, 40}));
}

TEST(RenderDeviceTest, WhatGoesToTheDriversPathDrawing) {
  GraphState pen;
  PathData rect;
  ASSERT_TRUE(rect.AppendRect(1, 1, 5, 5));
  PathData six;
  // The same square as rect, with its start point repeated twice at the end. Six points keep it
  // off the rectangle route, so it reaches DrawPath even with a plain opaque fill.
  SetPath(six, {{1, 1, kPathMoveTo},
                {1, 5, kPathLineTo},
                {5, 5, kPathLineTo},
                {5, 1, kPathLineTo},
                {1, 1, kPathLineTo},
                {1, 1, kPathLineTo | kPathCloseFlag}});
  struct Case {
    const PathData* path;
    const GraphState* pen;
    uint32_t fill, stroke;
    int caps;
    bool fillsRects;
    bool result;
    // Calls the driver must have seen. Transfers are not compared, so the last case only shows
    // that the stroke succeeded without a DrawPath on the driver.
    int rects, paths;
    int fillMode = kFillNonZero;
  } cases[] = {
      {&rect, nullptr, 0xFF000000, 0, 0x1B1, true, true, 1, 0},       // snapped
      {&rect, nullptr, 0xFF000000, 0, 0x1B1, true, true, 0, 1,        // a glyph outline
       kFillNonZero | kFillNoRectSnap},
      {&rect, &pen, 0xFF000000, 0xFF000000, 0x1B1, true, true, 0, 1}, // stroked
      {&six, nullptr, 0xFF000000, 0, 0x1B1, true, true, 0, 1},        // six points
      {&rect, nullptr, 0xFF000000, 0, 0, false, true, 1, 1},          // rect refused
      {&six, nullptr, 0x80000000, 0, 0x1B1, true, true, 0, 1},        // translucent, supported
      {&six, nullptr, 0x80000000, 0, 0, true, false, 0, 0},           // no read-back: refused
      {&six, &pen, 0, 0x80000000, 0x01, true, true, 0, 0},            // drawn on a copy
  };
  int index = 0;
  for (const Case& c : cases) {
    Recorded r(c.caps, c.fillsRects);
    EXPECT_EQ(r.device.DrawPath(*c.path, nullptr, c.pen, c.fill, c.stroke, c.fillMode), c.result)
        << index;
    EXPECT_EQ(static_cast<int>(r.driver->rects.size()), c.rects) << index;
    EXPECT_EQ(r.driver->paths, c.paths) << index;
    ++index;
  }
}

TEST(RenderDeviceTest, TransfersAreClippedFirst) {
  Recorded r(0x1B1);
  r.driver->clip = IntRect{10, 10, 20, 20};
  // The device works from its own copy of the clip box, so a change made directly in the driver
  // has to be fetched first.
  r.device.UpdateClipBox();
  BitmapPtr bitmap = MakeFilled(5, 5, BitmapFormat::Rgb32, 0xFFFFFFFF);
  EXPECT_TRUE(r.device.SetDIBits(bitmap.get(), 30, 30, kBlendNormal));
  EXPECT_TRUE(r.device.StretchDIBits(bitmap.get(), 30, 30, 5, 5, 0));
  EXPECT_EQ(r.driver->transfers, 0);
  // Covers 8 to 13 on both axes and so overlaps the clip from 10 to 13; the two calls at 30 lay
  // wholly outside and counted as success without a transfer.
  EXPECT_TRUE(r.device.SetDIBits(bitmap.get(), 8, 8, kBlendNormal));
  EXPECT_EQ(r.driver->transfers, 1);
}

TEST(RenderDeviceTest, BitmapDeviceDrawsClipsAndComposites) {
  BitmapDevice device;
  ASSERT_TRUE(device.Create(20, 20, BitmapFormat::Rgb32));
  device.GetBitmap()->Clear(0xFFFFFFFF);
  // A translucent fill is drawn by the driver directly.
  PathData square;
  SetPath(square, {{2, 2, kPathMoveTo},
                   {2, 8, kPathLineTo},
                   {8, 8, kPathLineTo},
                   {8, 2, kPathLineTo},
                   {2, 2, kPathLineTo},
                   {2, 2, kPathLineTo}});
  EXPECT_TRUE(device.DrawPath(square, nullptr, nullptr, 0x80000000, 0, kFillNonZero));
  // Black at alpha 128 over white leaves 255 * (255 - 128) / 255 = 127.
  EXPECT_EQ(Argb32(device.GetBitmap(), 5, 5) & 0xFF, 127u);

  // Blend modes reach the driver: Multiply of grey onto grey.
  BitmapPtr grey = MakeFilled(4, 4, BitmapFormat::Rgb, 0xFF808080);
  // The first pass turns the white ground into grey 128; the second gives 128 * 128 / 255 = 64,
  // which is 0x40.
  EXPECT_TRUE(device.SetDIBits(grey.get(), 10, 10, kBlendMultiply));
  EXPECT_TRUE(device.SetDIBits(grey.get(), 10, 10, kBlendMultiply));
  EXPECT_EQ(Argb32(device.GetBitmap(), 11, 11) & 0xFF, 0x40u);

  // An empty clip rectangle clips everything out and is still accepted.
  device.SaveState();
  EXPECT_TRUE(device.SetClipRect(IntRect{5, 5, 5, 9}));
  EXPECT_TRUE(device.GetClipBox().IsEmpty());
  // Must report success although it paints nothing; pixel (15, 15), untouched so far, shows that.
  EXPECT_TRUE(device.FillRect(IntRect{0, 0, 20, 20}, 0xFF000000));
  EXPECT_EQ(Argb32(device.GetBitmap(), 15, 15) & 0xFFFFFF, 0xFFFFFFu);
  device.RestoreState();
  EXPECT_EQ(device.GetClipBox(), (IntRect{0, 0, 20, 20}));
  // This clip stays in force to the end of the test, so the mask below has to land inside it: row
  // 17 is the last one in [15, 18).
  EXPECT_TRUE(device.SetClipRect(IntRect{15, 15, 18, 18}));
  EXPECT_EQ(device.GetClipBox(), (IntRect{15, 15, 18, 18}));
  EXPECT_TRUE(device.FillRect(IntRect{0, 0, 20, 20}, 0xFF000000));
  EXPECT_EQ(Argb32(device.GetBitmap(), 16, 16) & 0xFFFFFF, 0u);
  EXPECT_EQ(Argb32(device.GetBitmap(), 14, 16) & 0xFFFFFF, 0xFFFFFFu);

  // A mask painted in a colour.
  BitmapPtr mask = Make(2, 1, BitmapFormat::Mask8);
  mask->GetScanline(0)[0] = 255;
  EXPECT_TRUE(device.SetBitMask(mask.get(), 16, 17, 0xFFFF0000));
  EXPECT_EQ(Argb32(device.GetBitmap(), 16, 17) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Argb32(device.GetBitmap(), 17, 17) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace vz
