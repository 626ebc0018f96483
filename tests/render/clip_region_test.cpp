#include "engine/render/clip_region.h"

#include <gtest/gtest.h>

#include "tests/render/render_test_util.h"

namespace vz {
namespace {

using testing_util::MakeMask;

TEST(BitmapRefTest, CountsShareAndRelease) {
  BitmapRef a;
  EXPECT_TRUE(a.IsNull());
  Bitmap* bitmap = a.New();
  ASSERT_NE(bitmap, nullptr);
  ASSERT_TRUE(bitmap->Create(3, 3, BitmapFormat::Mask8));
  {
    BitmapRef b(a);
    EXPECT_EQ(b.Get(), bitmap);
    EXPECT_EQ(a.GetRefCount(), 2);
    b = b;  // self-assignment keeps it
    EXPECT_EQ(a.GetRefCount(), 2);
  }
  EXPECT_EQ(a.GetRefCount(), 1);
  ClipRegion region(40, 30);
  EXPECT_EQ(region.GetKind(), ClipRegion::RectKind);
  EXPECT_EQ(region.GetBox(), (IntRect{0, 0, 40, 30}));
  EXPECT_TRUE(region.GetMask().IsNull());
  ClipRegion copy(region);
  EXPECT_EQ(copy.GetBox(), region.GetBox());
  a.SetNull();
  EXPECT_TRUE(a.IsNull());
}

TEST(ClipRegionTest, RectangleIntersections) {
  ClipRegion region(100, 80);
  region.IntersectRect(IntRect{10, 20, 200, 50});
  EXPECT_EQ(region.GetBox(), (IntRect{10, 20, 100, 50}));
  EXPECT_EQ(region.GetKind(), ClipRegion::RectKind);
  // A rectangle that misses the box, or only touches its edge, leaves the empty
  // (all-zero) rectangle.
  ClipRegion touching(region);
  touching.IntersectRect(IntRect{100, 0, 120, 80});
  EXPECT_EQ(touching.GetBox(), IntRect{});
  region.IntersectRect(IntRect{-50, -50, -10, -10});
  EXPECT_EQ(region.GetBox(), IntRect{});
  EXPECT_TRUE(region.IsEmpty());
}

TEST(ClipRegionTest, MaskOnRectangleIsCroppedCopy) {
  BitmapRef mask = MakeMask(10, 10, 0);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) mask->GetScanline(y)[x] = static_cast<uint8_t>(y * 10 + x);
  }
  ClipRegion region(100, 100);
  region.IntersectMask(95, 95, mask);
  ASSERT_EQ(region.GetKind(), ClipRegion::MaskKind);
  EXPECT_EQ(region.GetBox(), (IntRect{95, 95, 100, 100}));
  const Bitmap* cropped = region.GetMask().Get();
  ASSERT_EQ(cropped->GetWidth(), 5);
  ASSERT_EQ(cropped->GetHeight(), 5);
  EXPECT_EQ(region.GetCoverage(95, 95), 0);
  EXPECT_EQ(region.GetCoverage(99, 97), 24);  // mask (4, 2)
  EXPECT_EQ(mask.GetRefCount(), 1);  // the crop is a copy
}

TEST(ClipRegionTest, MaskShareAndMultiply) {
  BitmapRef half = MakeMask(20, 20, 128);
  ClipRegion region(50, 50);
  region.IntersectMask(10, 10, half);
  // The mask fits inside the box: shared, not copied.
  EXPECT_EQ(region.GetMask().Get(), half.Get());
  // The same rectangle as the box keeps the very same bitmap.
  region.IntersectRect(IntRect{10, 10, 30, 30});
  EXPECT_EQ(region.GetMask().Get(), half.Get());

  ClipRegion saved(region);
  region.IntersectMask(10, 10, half);
  EXPECT_EQ(region.GetCoverage(15, 15), 64);
  EXPECT_EQ(saved.GetCoverage(15, 15), 128);  // the copy's mask untouched
  EXPECT_EQ(saved.GetMask().Get(), half.Get());

  // Truncating products: 255 x 255, 1 x 254.
  struct Case {
    uint8_t a, b, product;
  } cases[] = {{255, 255, 255}, {128, 128, 64}, {1, 254, 0}, {0, 255, 0}, {200, 100, 78}};
  for (const Case& c : cases) {
    ClipRegion r(4, 4);
    r.IntersectMask(0, 0, MakeMask(4, 4, c.a));
    r.IntersectMask(0, 0, MakeMask(4, 4, c.b));
    EXPECT_EQ(r.GetCoverage(2, 2), c.product) << int(c.a) << " x " << int(c.b);
  }
}

TEST(ClipRegionTest, OwnMaskStaysAliveAndEmptyResultIsEmptyRectangle) {
  ClipRegion region(30, 30);
  region.IntersectMask(5, 5, MakeMask(10, 10, 200));
  ASSERT_EQ(region.GetMask().GetRefCount(), 1);
  // The region's only reference is passed back in: it must survive the product.
  region.IntersectMask(5, 5, region.GetMask());
  ASSERT_EQ(region.GetKind(), ClipRegion::MaskKind);
  EXPECT_EQ(region.GetCoverage(6, 6), 200 * 200 / 255);
  // Cropping by a rectangle reads the own mask while it is being replaced.
  region.IntersectRect(IntRect{8, 8, 12, 12});
  EXPECT_EQ(region.GetBox(), (IntRect{8, 8, 12, 12}));
  EXPECT_EQ(region.GetCoverage(11, 11), 200 * 200 / 255);

  // A mask elsewhere: nothing passes, and no mask is left to read.
  region.IntersectMask(40, 40, MakeMask(3, 3, 255));
  EXPECT_EQ(region.GetKind(), ClipRegion::RectKind);
  EXPECT_EQ(region.GetBox(), IntRect{});
  EXPECT_TRUE(region.GetMask().IsNull());
  // Further clips keep it empty.
  region.IntersectMask(0, 0, MakeMask(30, 30, 255));
  EXPECT_TRUE(region.IsEmpty());
}

TEST(ClipRegionTest, MaskPlacedNearIntegerLimitDoesNotWrap) {
  ClipRegion region(100, 100);
  region.IntersectMask(INT32_MAX - 2, INT32_MAX - 2, MakeMask(10, 10, 255));
  EXPECT_TRUE(region.IsEmpty());
  ClipRegion negative(100, 100);
  negative.IntersectMask(-5, -5, MakeMask(10, 10, 255));
  EXPECT_EQ(negative.GetBox(), (IntRect{0, 0, 5, 5}));
  EXPECT_EQ(negative.GetMask()->GetWidth(), 5);
}

}  // namespace
}  // namespace vz
