// The RGB565 screen image.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "viewer/rgb565_bitmap.h"

namespace vz_test {
namespace {

using vz::IntRect;
using vz::Rgb565Bitmap;

// Checks the 16-bit image pixel by pixel: creation, conversion, clipped copying and filling,
// rotation, scaling and cloning. Images come from the engine's allocator, so the smart pointer
// built on this deleter returns them with vz::Delete instead of plain delete. Make gives a black
// image and MakeNumbered one whose pixel values tell their own position, which lets a test see
// where a pixel came from. Operations that return a new image hand it to the caller, who wraps it
// in the same pointer.
struct ImageDeleter {
  void operator()(Rgb565Bitmap* image) const { vz::Delete(image); }
};
using Image = std::unique_ptr<Rgb565Bitmap, ImageDeleter>;

Image Make(int32_t width, int32_t height) {
  Image image(vz::New<Rgb565Bitmap>());
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(image->Create(width, height));
  return image;
}

// Every pixel a distinct value: x + width * y + 1.
Image MakeNumbered(int32_t width, int32_t height) {
  // Adding 1 keeps the numbers apart from the 0 of a black pixel. They stay distinct only while
  // width * height is at most 65535.
  Image image = Make(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      image->SetPixel(x, y, static_cast<uint16_t>(x + width * y + 1));
  return image;
}

TEST(Rgb565BitmapTest, CreateRoundsRowsToFourBytesAndStartsBlack) {
  Rgb565Bitmap image;
  ASSERT_TRUE(image.Create(3, 2));
  // Three pixels take 6 bytes, padded to 8, so the two rows make the 16 bytes checked below.
  EXPECT_EQ(8, image.GetStride());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(0, image.GetPixels()[i]);
  image.FillBytes(0xFF);
  EXPECT_EQ(0xFFFF, image.GetPixel(2, 1));
  // Refused sizes leave the image as it was.
  EXPECT_FALSE(image.Create(0, 5));
  EXPECT_FALSE(image.Create(5, -1));
  EXPECT_EQ(3, image.GetWidth());
  // Too big to allocate: refused before asking for the memory.
  EXPECT_FALSE(image.Create(1 << 20, 1 << 20));
  // Unlike a zero or negative size, a size that is too big costs the image its old pixels. The
  // operations below then return null.
  EXPECT_EQ(nullptr, image.GetPixels());
  EXPECT_EQ(nullptr, image.Clone());
  EXPECT_EQ(nullptr, image.Rotate(true, false));
  EXPECT_EQ(nullptr, image.ScaleBilinear(4, 4, nullptr));
  EXPECT_EQ(nullptr, image.ToBitmap());
}

TEST(Rgb565BitmapTest, ConversionsFromAndTo32Bits) {
  vz::Bitmap source;
  ASSERT_TRUE(source.Create(2, 1, vz::BitmapFormat::Argb));
  source.SetPixel(0, 0, 0x80FF8001);  // alpha ignored
  source.SetPixel(1, 0, 0xFFFFFFFF);
  Rgb565Bitmap image;
  ASSERT_TRUE(image.FromBitmap(&source));
  // Red 0xFF keeps 31, green 0x80 becomes 32 and blue 0x01 drops to 0: 31 << 11 | 32 << 5 =
  // 0xFC00.
  EXPECT_EQ(0xFC00, image.GetPixel(0, 0));
  EXPECT_EQ(0xFFFF, image.GetPixel(1, 0));

  vz::Bitmap* back = image.ToBitmap();
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(vz::BitmapFormat::Rgb32, back->GetFormat());
  // Skips the first pixel's 4 bytes. White does not come back as 255, because the lost low bits
  // are filled with zeros: 31 << 3 = 248 and 63 << 2 = 252.
  const uint8_t* white = back->GetScanline(0) + 4;
  EXPECT_EQ(248, white[0]);  // blue
  EXPECT_EQ(252, white[1]);  // green
  EXPECT_EQ(248, white[2]);  // red
  vz::Delete(back);

  vz::Bitmap gray;
  ASSERT_TRUE(gray.Create(2, 2, vz::BitmapFormat::EightBpp));
  EXPECT_FALSE(image.FromBitmap(&gray));
  vz::Bitmap empty;
  EXPECT_FALSE(image.FromBitmap(&empty));
  // Both refused sources, the 8-bit one and the empty one, leave the earlier image in place.
  EXPECT_EQ(2, image.GetWidth());
}

TEST(Rgb565BitmapTest, CopyRectClipsToBothImages) {
  struct Case {
    int32_t destX, destY, width, height, srcX, srcY;
    IntRect changed;       // in the destination
    int32_t firstSrcX, firstSrcY;  // source pixel at the changed rectangle's corner
  };
  // Clipping one side shifts the other by the same amount. In the second row, 2 columns and 1 row
  // fall off the destination, so copying starts at source pixel (2, 1) and 2 x 3 pixels remain.
  const Case cases[] = {
      {1, 1, 2, 2, 0, 0, {1, 1, 3, 3}, 0, 0},
      {-2, -1, 4, 4, 0, 0, {0, 0, 2, 3}, 2, 1},    // negative destination
      {3, 3, 5, 5, 0, 0, {3, 3, 4, 4}, 0, 0},      // past the destination
      {0, 0, 4, 4, -1, -2, {1, 2, 4, 4}, 0, 0},    // negative source
      {0, 0, 9, 9, 3, 3, {0, 0, 1, 1}, 3, 3},      // past the source
      {0, 0, 0, 3, 0, 0, {0, 0, 0, 0}, 0, 0},      // nothing
  };
  for (const Case& c : cases) {
    Image source = MakeNumbered(4, 4);
    Image dest = Make(4, 4);
    dest->CopyRect(c.destX, c.destY, c.width, c.height, source.get(), c.srcX, c.srcY);
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 4; ++x) {
        const bool inside = c.changed.Contains(x, y);
        // Outside the changed rectangle the destination must still be black. No source pixel is 0,
        // so a stray copy cannot go unnoticed.
        const uint16_t expected =
            inside ? source->GetPixel(c.firstSrcX + x - c.changed.left,
                                      c.firstSrcY + y - c.changed.top)
                   : 0;
        EXPECT_EQ(expected, dest->GetPixel(x, y))
            << "case " << c.destX << "," << c.destY << " at " << x << "," << y;
      }
    }
  }
}

TEST(Rgb565BitmapTest, FillRectAndFrameStayInside) {
  Image image = Make(6, 6);
  // Right and bottom are exclusive, so after clipping this covers columns 0 and 1 of rows 4 and 5.
  image->FillRect(IntRect{-3, 4, 2, 99}, 0x1234);
  EXPECT_EQ(0x1234, image->GetPixel(0, 5));
  EXPECT_EQ(0x1234, image->GetPixel(1, 4));
  EXPECT_EQ(0, image->GetPixel(2, 4));
  EXPECT_EQ(0, image->GetPixel(0, 3));

  Image framed = Make(6, 6);
  // The rectangle is the inside, and the frame is drawn around it: 4 * 4 - 2 * 2 = 12 pixels.
  framed->DrawFrame(IntRect{2, 2, 4, 4}, 0x001F, 1);
  int ring = 0;
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) ring += framed->GetPixel(x, y) == 0x001F;
  EXPECT_EQ(12, ring);  // the 4 x 4 ring around the 2 x 2 inside
  EXPECT_EQ(0, framed->GetPixel(2, 2));
  EXPECT_EQ(0x001F, framed->GetPixel(1, 1));
  EXPECT_EQ(0x001F, framed->GetPixel(4, 4));
  framed->DrawFrame(IntRect{0, 0, 6, 6}, 0xFFFF, 3);  // wholly outside: nothing
  EXPECT_EQ(0, framed->GetPixel(0, 0));
}

TEST(Rgb565BitmapTest, RotateMovesEveryPixelOnce) {
  // Unequal sides reveal a missing swap of width and height, and 7700 pixels still fit distinct
  // 16-bit numbers.
  const int32_t w = 77, h = 100;
  Image source = MakeNumbered(w, h);
  struct Case {
    bool clockwise, counterClockwise;
  };
  // With neither direction set, the result is a half turn, not a plain copy.
  for (const Case& c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
    Image turned(source->Rotate(c.clockwise, c.counterClockwise));
    ASSERT_NE(nullptr, turned);
    const bool quarter = c.clockwise || c.counterClockwise;
    EXPECT_EQ(quarter ? h : w, turned->GetWidth());
    EXPECT_EQ(quarter ? w : h, turned->GetHeight());
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        int32_t tx = w - 1 - x, ty = h - 1 - y;
        // Clockwise, the top left pixel (0, 0) goes to the top right, (99, 0). Counterclockwise it
        // goes to the bottom left, (0, 76).
        if (c.clockwise) tx = h - 1 - y, ty = x;
        if (c.counterClockwise) tx = y, ty = w - 1 - x;
        ASSERT_EQ(source->GetPixel(x, y), turned->GetPixel(tx, ty)) << x << "," << y;
      }
    }
  }
}

TEST(Rgb565BitmapTest, ScaleBilinearBlendsNeighboursAndCopiesAtTheEdge) {
  Image source = Make(2, 1);
  source->SetPixel(1, 0, 0xFFFF);  // black, white
  // Each target pixel advances half a source pixel, giving positions 0, 0.5, 1 and 1.5. The last
  // has no right neighbour and copies the edge.
  Image scaled(source->ScaleBilinear(4, 1, nullptr));
  ASSERT_NE(nullptr, scaled);
  ASSERT_EQ(4, scaled->GetWidth());
  EXPECT_EQ(0x0000, scaled->GetPixel(0, 0));
  // Midway: 124 red and blue, 126 green, narrowed again.
  EXPECT_EQ(static_cast<uint16_t>((124 >> 3) << 11 | (126 >> 2) << 5 | (124 >> 3)),
            scaled->GetPixel(1, 0));
  EXPECT_EQ(0xFFFF, scaled->GetPixel(2, 0));
  EXPECT_EQ(0xFFFF, scaled->GetPixel(3, 0));

  // A clip gives only that part, taken from the matching source part.
  Image numbered = MakeNumbered(10, 10);
  // The clip is in target coordinates, so the result is 40 x 10. Its corner (20, 40) maps back to
  // (2, 4) at a tenth of the scale.
  IntRect clip{20, 40, 60, 50};
  Image part(numbered->ScaleBilinear(100, 100, &clip));
  ASSERT_NE(nullptr, part);
  EXPECT_EQ(40, part->GetWidth());
  EXPECT_EQ(10, part->GetHeight());
  EXPECT_EQ(numbered->GetPixel(2, 4), part->GetPixel(0, 0));
  IntRect outside{200, 200, 300, 300};
  EXPECT_EQ(nullptr, numbered->ScaleBilinear(100, 100, &outside));
  EXPECT_EQ(nullptr, numbered->ScaleBilinear(0, 100, nullptr));
}

TEST(Rgb565BitmapTest, CloneCopiesThePixels) {
  Image source = MakeNumbered(5, 3);
  Image copy(source->Clone());
  ASSERT_NE(nullptr, copy);
  EXPECT_NE(source->GetPixels(), copy->GetPixels());
  // Compares whole rows with their padding: 5 pixels take 10 bytes, padded to 12, so 36 bytes in
  // all.
  EXPECT_EQ(0, std::memcmp(source->GetPixels(), copy->GetPixels(), 3 * source->GetStride()));
}

}  // namespace
}  // namespace vz_test
