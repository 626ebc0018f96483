/*
 * Checks the bitmap class from buffer creation through palettes, gamma, pixel writes, cloning,
 * transfers, alpha operations and scanline sampling. Tables state expected bytes worked out by
 * hand, while the geometric tests fill a bitmap from a seeded generator and compare each pixel
 * with the source pixel it must come from. Pixels are stored blue first, then green, red and, in
 * 32-bit formats, a fourth byte. Mask formats take their value from the alpha byte of a colour,
 * and palette formats look the colour up. Several operations may change the format of the bitmap
 * they are called on, so tests check the format as well as the pixels.
 */
#include "engine/core/bitmap/bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "tests/core/bitmap/bitmap_test_util.h"

namespace vz {
namespace {

using testing_util::Argb32;
using testing_util::BitmapPtr;
using testing_util::Make;
using testing_util::Pixel;

// ---------------------------------------------------------------------------
// Creation and sizes

size_t g_lastAllocation = 0;
// Notes the requested size before forwarding to the default heap, so a test can read how much the
// latest allocation asked for.
void* RecordingAlloc(size_t size, SystemAllocator* self) {
  g_lastAllocation = size;
  return DefaultHeapAllocator()->Alloc(size, self);
}
// Does not touch g_lastAllocation; a resize leaves the recorded size as it was.
void* PassRealloc(void* p, size_t size, SystemAllocator* self) {
  return DefaultHeapAllocator()->Realloc(p, size, self);
}
void PassFree(void* p, SystemAllocator* self) { DefaultHeapAllocator()->Free(p, self); }
SystemAllocator g_recording = {RecordingAlloc, PassRealloc, PassFree};

TEST(BitmapCreate, PitchRoundsRowsToFourBytes) {
  // Ten 24-bit pixels need 30 bytes and are padded to 32; ten 1-bit pixels need 2 bytes and are
  // padded to 4.
  struct Case {
    BitmapFormat format;
    int pitch;
  } cases[] = {{BitmapFormat::OneBpp, 4}, {BitmapFormat::EightBpp, 12}, {BitmapFormat::Rgb, 32},
               {BitmapFormat::Argb, 40}, {BitmapFormat::Mask1, 4},   {BitmapFormat::Rgb32, 40}};
  for (const Case& c : cases) {
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.Create(10, 2, c.format));
    EXPECT_EQ(bitmap.GetPitch(), c.pitch) << static_cast<int>(c.format);
    // The format value packs two fields: bits per pixel in the low byte and the type above it.
    EXPECT_EQ(bitmap.GetBPP(), static_cast<int>(c.format) & 0xFF);
    EXPECT_EQ(static_cast<int>(bitmap.GetType()), static_cast<int>(c.format) >> 8);
  }
}

TEST(BitmapCreate, OwnedBufferHasFourSpareBytes) {
  MemoryManager* manager = CreateMemoryManager(&g_recording);
  SetMemoryManager(manager);
  {
    // The inner scope destroys the bitmap while the recording manager is still installed, so its
    // buffer goes back to the manager that supplied it.
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.Create(10, 3, BitmapFormat::Rgb));
    // Three rows of 32 bytes make 96, plus the 4 spare bytes.
    EXPECT_EQ(g_lastAllocation, 100u);
  }
  // The manager is uninstalled before it is destroyed, so nothing can allocate through a dead one.
  SetMemoryManager(nullptr);
  DestroyMemoryManager(manager);
}

TEST(BitmapCreate, ExternalBufferIsUsedAndNotFreed) {
  uint8_t memory[64] = {};
  {
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.Create(3, 2, BitmapFormat::Argb, memory, 16));
    EXPECT_TRUE(bitmap.IsExternal());
    // A row needs only 12 bytes, but the caller's pitch of 16 decides where the next row starts.
    EXPECT_EQ(bitmap.GetScanline(1), memory + 16);
    bitmap.Clear(0x11223344);
  }
  EXPECT_EQ(memory[16], 0x44);  // still ours, and written
}

TEST(BitmapCreate, HostileSizesFailWithoutAllocating) {
  // The sums must be done wider than 32 bits. For the 1 x 536870911 case the pitch is 4, the rows
  // take 2147483644 bytes and the 4 spare ones bring that to 2147483648, one above INT_MAX.
  struct Case {
    int width, height;
    BitmapFormat format;
    int pitch;
    const char* why;
  } cases[] = {
      {-1, 5, BitmapFormat::Argb, 0, "negative width"},
      {5, -1, BitmapFormat::Argb, 0, "negative height"},
      {INT_MAX, 1, BitmapFormat::Argb, 0, "pitch beyond int32"},
      {INT_MAX / 4 + 1, 1, BitmapFormat::Argb, 0, "width * 4 bytes overflows int32"},
      {65536, 65536, BitmapFormat::Argb, 0, "height * pitch overflows int32"},
      {1, 536870911, BitmapFormat::Argb, 0, "height * pitch + 4 just beyond int32"},
      {200000, 200000, BitmapFormat::Mask1, 0, "1-bit area beyond int32 bytes"},
      {10, 10, BitmapFormat::Argb, 39, "pitch shorter than a row"},
      {10, 10, BitmapFormat::Argb, -40, "negative pitch"},
      {10, 10, static_cast<BitmapFormat>(0x010), 0, "unknown format"},
      {10, 10, static_cast<BitmapFormat>(0x320), 0, "unknown type"},
  };
  for (const Case& c : cases) {
    Bitmap bitmap;
    // A valid bitmap comes first, so the failing call must also drop the old buffer and reset the
    // old size.
    ASSERT_TRUE(bitmap.Create(4, 4, BitmapFormat::Rgb));
    EXPECT_FALSE(bitmap.Create(c.width, c.height, c.format, nullptr, c.pitch)) << c.why;
    EXPECT_EQ(bitmap.GetBuffer(), nullptr) << c.why;
    EXPECT_EQ(bitmap.GetWidth(), 0) << c.why;
    EXPECT_EQ(bitmap.GetHeight(), 0) << c.why;
    bitmap.Clear(0xFFFFFFFF);  // no buffer: nothing happens
    bitmap.SetPixel(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(bitmap.Clone(), nullptr);
  }
}

TEST(BitmapCreate, TakeOverMovesBufferAndPalette) {
  Bitmap a;
  Bitmap b;
  ASSERT_TRUE(b.Create(7, 5, BitmapFormat::EightBpp));
  b.SetPaletteEntry(3, 0xFF00FF00);
  // Remembered to show that the same memory changes hands and is not copied.
  uint8_t* buffer = b.GetBuffer();
  a.TakeOver(&b);
  EXPECT_EQ(a.GetBuffer(), buffer);
  EXPECT_EQ(a.GetWidth(), 7);
  EXPECT_EQ(a.GetPaletteArgb(3), 0xFF00FF00u);
  EXPECT_EQ(b.GetBuffer(), nullptr);
  EXPECT_EQ(b.GetPalette(), nullptr);
  EXPECT_EQ(b.GetWidth(), 7);  // keeps its geometry
  EXPECT_EQ(b.GetScanline(0), nullptr);
  // Reads no rows through the missing buffer: the copy is blank.
  BitmapPtr copy(b.Clone());
  ASSERT_TRUE(copy);
  // This is the last pixel of the 7 x 5 copy.
  EXPECT_EQ(copy->GetScanline(4)[6], 0);
}

// ---------------------------------------------------------------------------
// Colours, palettes, gamma

TEST(BitmapColour, EncodeAndDecode) {
  // The colour argument has red in its low byte, while the result has blue there: 17, 34, 51
  // become 0x11, 0x22, 0x33 from the high end down.
  const uint32_t argb = ArgbEncode(128, 17 | (34 << 8) | (51 << 16));
  EXPECT_EQ(argb, 0x80112233u);
  int a, r, g, b;
  ArgbDecode(argb, a, r, g, b);
  EXPECT_EQ(a, 128);
  EXPECT_EQ(r, 17);
  EXPECT_EQ(g, 34);
  EXPECT_EQ(b, 51);
}

TEST(BitmapPalette, DefaultsAndFindIndex) {
  Bitmap one;
  ASSERT_TRUE(one.Create(8, 1, BitmapFormat::OneBpp));
  // Lookup has two modes: without a palette the low byte of the colour decides, and with one an
  // exact entry is needed, or the result is -1.
  EXPECT_EQ(one.FindPaletteIndex(0xFF0000FF), 1);  // low byte 0xFF without a palette
  EXPECT_EQ(one.FindPaletteIndex(0xFFFFFF00), 0);
  one.BuildPalette();
  ASSERT_NE(one.GetPalette(), nullptr);
  EXPECT_EQ(one.GetPalette()[0], 0xFF000000u);
  EXPECT_EQ(one.GetPalette()[1], 0xFFFFFFFFu);
  EXPECT_EQ(one.FindPaletteIndex(0xFF0000FF), -1);  // no exact entry
  EXPECT_EQ(one.FindPaletteIndex(0xFFFFFFFF), 1);

  Bitmap eight;
  ASSERT_TRUE(eight.Create(8, 1, BitmapFormat::EightBpp));
  EXPECT_EQ(eight.FindPaletteIndex(0x12345678), 0x78);
  eight.SetPaletteEntry(9, 0xFF336699);  // builds the grey ramp first
  EXPECT_EQ(eight.GetPalette()[0], 0xFF000000u);
  // Entry i of the ramp repeats i in all three colours; 200 is 0xC8.
  EXPECT_EQ(eight.GetPalette()[200], 0xFFC8C8C8u);
  EXPECT_EQ(eight.FindPaletteIndex(0xFF336699), 9);
  eight.SetPaletteEntry(256, 0);  // out of range: ignored
  uint32_t withAlpha[256];
  eight.GetPaletteWithAlpha(withAlpha, 0x40);
  // The given alpha replaces the stored one, and the colour part is kept.
  EXPECT_EQ(withAlpha[9], 0x40336699u);
  EXPECT_EQ(withAlpha[255], 0x40FFFFFFu);

  Bitmap rgb;
  ASSERT_TRUE(rgb.Create(2, 1, BitmapFormat::Rgb));
  // A 24-bit bitmap has no palette, so building one or setting an entry does nothing.
  rgb.BuildPalette();
  EXPECT_EQ(rgb.GetPalette(), nullptr);
  rgb.SetPaletteEntry(0, 1);
  EXPECT_EQ(rgb.GetPalette(), nullptr);

  Bitmap mask;
  ASSERT_TRUE(mask.Create(2, 1, BitmapFormat::Mask1));
  uint32_t two[2];
  // The mask has no palette of its own and reports plain black and white. Two entries are enough
  // room for a 1-bit format.
  mask.GetPaletteWithAlpha(two, 255);
  EXPECT_EQ(two[0], 0xFF000000u);
  EXPECT_EQ(two[1], 0xFFFFFFFFu);
}

TEST(BitmapPalette, CopyAndFree) {
  Bitmap eight;
  ASSERT_TRUE(eight.Create(1, 1, BitmapFormat::EightBpp));
  uint32_t entries[256];
  for (int i = 0; i < 256; ++i) entries[i] = 0xFF000000u | static_cast<uint32_t>(i * 7);
  eight.CopyPalette(entries);
  // Entry 100 holds 100 * 7 = 700, which is 0x2BC.
  EXPECT_EQ(eight.GetPalette()[100], 0xFF0002BCu);
  // Passing null removes the palette, which returns the bitmap to its default lookup.
  eight.CopyPalette(nullptr);
  EXPECT_EQ(eight.GetPalette(), nullptr);
}

// Turns an sRGB value in 0..1 into linear light: a straight line near zero, a power curve above
// it. Encode is the inverse.
double Decode(double c) { return c < 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Encode(double c) {
  return c < 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

TEST(BitmapGamma, TablesFollowTheSrgbCurve) {
  EXPECT_EQ(SrgbToLinearTable[128], 55);
  EXPECT_EQ(SrgbToLinearTable[255], 255);
  EXPECT_EQ(LinearToSrgbTable[1], 13);
  EXPECT_EQ(LinearToSrgbTable[128], 188);
  for (int i = 0; i < 256; ++i) {
    // Adding 0.5 before floor rounds to nearest, so 55.04 for index 128 becomes 55.
    EXPECT_EQ(SrgbToLinearTable[i], static_cast<int>(std::floor(255 * Decode(i / 255.0) + 0.5)))
        << i;
    EXPECT_EQ(LinearToSrgbTable[i], static_cast<int>(std::floor(255 * Encode(i / 255.0) + 0.5)))
        << i;
  }
}

TEST(BitmapGamma, ApplyGammaMapsEightBitRowsOnly) {
  BitmapPtr mask = Make(3, 2, BitmapFormat::Mask8);
  // The unsigned suffix matters: 128 shifted by 24 does not fit a signed int.
  mask->SetPixel(0, 0, 128u << 24);
  mask->SetPixel(2, 1, 1u << 24);
  // True maps linear to sRGB, taking 128 to 188 and 1 to 13; false maps the other way.
  mask->ApplyGamma(true);
  EXPECT_EQ(mask->GetScanline(0)[0], 188);
  EXPECT_EQ(mask->GetScanline(1)[2], 13);
  mask->ApplyGamma(false);
  EXPECT_EQ(mask->GetScanline(0)[0], SrgbToLinearTable[188]);

  BitmapPtr rgb = Make(2, 1, BitmapFormat::Rgb);
  rgb->Clear(0xFF808080);
  rgb->ApplyGamma(true);
  EXPECT_EQ(rgb->GetScanline(0)[0], 0x80);
}

// ---------------------------------------------------------------------------
// Clear and SetPixel

TEST(BitmapPixels, ClearByFormat) {
  // For a 1-bit mask any nonzero alpha sets the bits, even 0x01. A palette colour that is not
  // found gives index -1, which fills an 8-bit bitmap with 0xFF and sets every bit of a 1-bit one.
  struct Case {
    BitmapFormat format;
    bool palette;
    uint32_t argb;
    std::vector<uint8_t> pixel;  // bytes of every pixel (1-bit: the row byte)
  } cases[] = {
      {BitmapFormat::Mask1, false, 0x00FFFFFF, {0x00}},
      {BitmapFormat::Mask1, false, 0x01000000, {0xFF}},
      {BitmapFormat::Mask8, false, 0x7F123456, {0x7F}},
      {BitmapFormat::OneBpp, false, 0xFF0000FF, {0xFF}},
      {BitmapFormat::OneBpp, false, 0xFFFFFF00, {0x00}},
      {BitmapFormat::OneBpp, true, 0xFF0000FF, {0xFF}},  // not found (-1): set
      {BitmapFormat::OneBpp, true, 0xFF000000, {0x00}},
      {BitmapFormat::EightBpp, false, 0xFF123456, {0x56}},
      {BitmapFormat::EightBpp, true, 0xFF123456, {0xFF}},  // not found
      {BitmapFormat::EightBpp, true, 0xFF222222, {0x22}},
      {BitmapFormat::Rgb, false, 0xFF404040, {0x40, 0x40, 0x40}},
      {BitmapFormat::Rgb, false, 0xFF102030, {0x30, 0x20, 0x10}},
      {BitmapFormat::Rgb32, false, 0x80102030, {0x30, 0x20, 0x10, 0x80}},
      {BitmapFormat::Argb, false, 0x00102030, {0x30, 0x20, 0x10, 0x00}},
  };
  for (const Case& c : cases) {
    BitmapPtr bitmap = Make(11, 3, c.format);
    if (c.palette) bitmap->BuildPalette();
    bitmap->Clear(c.argb);
    // One-bit formats are compared by whole bytes, because their depth divided by 8 would be 0.
    const int bytes = c.format == BitmapFormat::OneBpp || c.format == BitmapFormat::Mask1
                          ? 1
                          : bitmap->GetBPP() / 8;
    // One byte covers eight 1-bit pixels, so for those formats the first byte of each row stands
    // in for single pixels.
    const int count = bitmap->GetBPP() == 1 ? 1 : 11;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < count; ++x) {
        std::vector<uint8_t> got(bitmap->GetScanline(y) + x * bytes,
                                 bitmap->GetScanline(y) + (x + 1) * bytes);
        EXPECT_EQ(got, c.pixel) << "format " << static_cast<int>(c.format) << " colour "
                                << std::hex << c.argb << " at " << x << "," << y;
      }
    }
  }
}

TEST(BitmapPixels, SetPixelByFormat) {
  // Unlike Clear, a write to Rgb blends: red at alpha 0x40 over blue leaves 255 * 191 / 255 = 191
  // blue and adds 64 red. Argb stores the colour as given. Without a palette, OneBpp sets the bit
  // only for 0xFFFFFFFF, and EightBpp writes 0 for a colour off the grey ramp, where Clear would
  // use the low byte.
  struct Case {
    BitmapFormat format;
    bool palette;
    uint32_t before;  // Clear colour
    uint32_t argb;
    std::vector<uint8_t> pixel;
  } cases[] = {
      {BitmapFormat::Rgb, false, 0xFF000000, 0x80FFFFFF, {128, 128, 128}},
      {BitmapFormat::Rgb, false, 0xFF0000FF, 0x40FF0000, {191, 0, 64}},
      {BitmapFormat::Rgb32, false, 0x11000000, 0xFF010203, {3, 2, 1, 0x11}},  // spare kept
      {BitmapFormat::Argb, false, 0xFF000000, 0x80FFFFFF, {255, 255, 255, 128}},
      {BitmapFormat::Mask1, false, 0, 0x01000000, {1}},
      {BitmapFormat::Mask1, false, 0xFF000000, 0x00FFFFFF, {0}},
      {BitmapFormat::Mask8, false, 0, 0x5A000000, {0x5A}},
      {BitmapFormat::OneBpp, false, 0, 0xFFFFFFFF, {1}},
      {BitmapFormat::OneBpp, false, 0, 0xFEFFFFFF, {0}},
      {BitmapFormat::OneBpp, true, 0, 0xFFFFFFFF, {1}},
      {BitmapFormat::EightBpp, false, 0, 0xFF2A2A2A, {0x2A}},
      {BitmapFormat::EightBpp, false, 0xFF090909, 0xFF2A2A2B, {0}},  // not on the ramp
      {BitmapFormat::EightBpp, true, 0, 0xFF646464, {100}},
  };
  for (const Case& c : cases) {
    BitmapPtr bitmap = Make(9, 2, c.format);
    if (c.palette) bitmap->BuildPalette();
    bitmap->Clear(c.before);
    bitmap->SetPixel(6, 1, c.argb);
    EXPECT_EQ(Pixel(bitmap.get(), 6, 1), c.pixel)
        << "format " << static_cast<int>(c.format) << " colour " << std::hex << c.argb;
  }
  BitmapPtr argb = Make(2, 2, BitmapFormat::Argb);
  // Covers one step outside on either side, and the extremes, where computing an address before
  // the range check would overflow.
  for (int xy : {-1, 2, INT_MIN, INT_MAX}) {
    argb->SetPixel(xy, 0, 0xFFFFFFFF);
    argb->SetPixel(0, xy, 0xFFFFFFFF);
  }
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_EQ(Argb32(argb.get(), x, y), 0u);
  }
}

// ---------------------------------------------------------------------------
// Clone, alpha mask, flip

TEST(BitmapClone, OneBitRowsShiftToTheClipLeft) {
  // The fixed seed gives the same pixels on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  BitmapPtr source = Make(37, 3, BitmapFormat::Mask1);
  testing_util::Fill(source.get(), rng);
  for (int left = 0; left < 12; ++left) {
    // Widths of 1, 8 and 13 and the rest of the row cover a part of a byte, a full byte and runs
    // that cross bytes, each at every bit offset of left.
    for (int right : {left + 1, left + 8, left + 13, 37}) {
      if (right > 37) continue;
      IntRect clip{left, 1, right, 3};
      BitmapPtr clone(source->Clone(&clip));
      ASSERT_TRUE(clone) << left;
      ASSERT_EQ(clone->GetWidth(), right - left);
      ASSERT_EQ(clone->GetHeight(), 2);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < right - left; ++x) {
          EXPECT_EQ(Pixel(clone.get(), x, y), Pixel(source.get(), left + x, y + 1))
              << "left " << left << " x " << x;
        }
        // Bits beyond the width are cleared.
        const int width = right - left;
        if (width % 8) {
          // Pixels fill a byte from the high bit down. At width 13 the second byte uses five bits,
          // and 0xFF >> 5 = 0x07 selects the three that must be zero.
          EXPECT_EQ(clone->GetScanline(y)[width / 8] & (0xFF >> (width % 8)), 0);
        }
      }
    }
  }
}

TEST(BitmapClone, ClipsAndCopiesPalette) {
  std::mt19937 rng(3);
  BitmapPtr source = Make(6, 5, BitmapFormat::EightBpp);
  testing_util::Fill(source.get(), rng);
  source->SetPaletteEntry(4, 0xFF010203);
  // Clipped to the 6 x 5 source this becomes columns 0 to 3 and rows 2 to 4, so the clone is 4 x
  // 3.
  IntRect clip{-3, 2, 4, 100};
  BitmapPtr clone(source->Clone(&clip));
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->GetWidth(), 4);
  EXPECT_EQ(clone->GetHeight(), 3);
  EXPECT_EQ(clone->GetPaletteArgb(4), 0xFF010203u);
  // The clone owns a separate palette; sharing the pointer would tie it to the lifetime of the
  // source.
  EXPECT_NE(clone->GetPalette(), source->GetPalette());
  EXPECT_EQ(Pixel(clone.get(), 3, 2), Pixel(source.get(), 3, 4));

  // Right and bottom edges are exclusive, so rectangles that merely touch the bitmap miss it, as
  // does one of zero width. A miss gives null, not an empty bitmap.
  for (IntRect miss : {IntRect{6, 0, 9, 5}, IntRect{0, 5, 6, 9}, IntRect{2, 2, 2, 4},
                       IntRect{-5, -5, 0, 0}}) {
    EXPECT_EQ(source->Clone(&miss), nullptr);
    EXPECT_EQ(source->CloneAlphaMask(&miss), nullptr);
  }
}

TEST(BitmapClone, AlphaMaskTakesTheFourthByte) {
  BitmapPtr argb = Make(3, 2, BitmapFormat::Argb);
  argb->SetPixel(2, 1, 0x7F112233);
  argb->SetPixel(1, 1, 0xFF112233);
  // Selects columns 1 and 2 of row 1, so the mask's first byte comes from source column 1.
  IntRect clip{1, 1, 3, 2};
  BitmapPtr mask(argb->CloneAlphaMask(&clip));
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->GetFormat(), BitmapFormat::Mask8);
  EXPECT_EQ(mask->GetScanline(0)[0], 0xFF);
  EXPECT_EQ(mask->GetScanline(0)[1], 0x7F);
  BitmapPtr rgb = Make(3, 2, BitmapFormat::Rgb);
  EXPECT_EQ(rgb->CloneAlphaMask(), nullptr);  // no alpha bytes to read
}

TEST(BitmapClone, FlipImageEveryFormat) {
  std::mt19937 rng(11);
  for (BitmapFormat format : testing_util::kAllFormats) {
    BitmapPtr source = Make(13, 4, format);
    testing_util::Fill(source.get(), rng);
    // Bit 0 mirrors columns and bit 1 mirrors rows, so the four values cover every combination.
    for (int flags = 0; flags < 4; ++flags) {
      const bool flipX = flags & 1;
      const bool flipY = flags & 2;
      BitmapPtr flipped(source->FlipImage(flipX, flipY));
      ASSERT_TRUE(flipped);
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 13; ++x) {
          // Column x comes from 12 - x when mirrored. With 13 columns a 1-bit row does not end on
          // a byte boundary, so reversing whole bytes would misplace the pixels.
          EXPECT_EQ(Pixel(flipped.get(), x, y),
                    Pixel(source.get(), flipX ? 12 - x : x, flipY ? 3 - y : y))
              << static_cast<int>(format) << " flags " << flags;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Overlap and transfer

TEST(BitmapTransfer, OverlapRectClipsBothSides) {
  BitmapPtr dest = Make(10, 8, BitmapFormat::Argb);
  BitmapPtr source = Make(6, 5, BitmapFormat::Argb);
  // Cutting one side moves the other: a destination left of -2 becomes 0, the source left rises
  // from 0 to 2 and the width falls from 6 to 4. On a miss the destination is zeroed and the
  // source keeps the offset between the two, 0 - 20 = -20; in the extreme case that offset is held
  // at INT_MIN.
  struct Case {
    int destLeft, destTop, width, height, srcLeft, srcTop;
    int clipW, clipH;  // clip box (0, 0, w, h); 0 for none
    int outDestLeft, outDestTop, outWidth, outHeight, outSrcLeft, outSrcTop;
  } cases[] = {
      {2, 1, 4, 3, 1, 1, 0, 0, 2, 1, 4, 3, 1, 1},          // inside
      {-2, -1, 6, 5, 0, 0, 0, 0, 0, 0, 4, 4, 2, 1},        // off the top-left of dest
      {8, 6, 6, 5, 0, 0, 0, 0, 8, 6, 2, 2, 0, 0},          // off the bottom-right
      {0, 0, 10, 10, -3, -2, 0, 0, 3, 2, 6, 5, 0, 0},      // source corner outside
      {0, 0, 6, 5, 0, 0, 4, 3, 0, 0, 4, 3, 0, 0},          // clip box
      {20, 20, 6, 5, 0, 0, 0, 0, 0, 0, 0, 0, -20, -20},    // misses: all zero
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, 0, 0, 0, 0, 0, INT_MIN, INT_MIN},
      {0, 0, INT_MAX, INT_MAX, 0, 0, 0, 0, 0, 0, 6, 5, 0, 0},  // huge size, no overflow
  };
  for (const Case& c : cases) {
    // These are passed by reference and rewritten by the call, so each case works on fresh copies.
    int destLeft = c.destLeft, destTop = c.destTop, width = c.width, height = c.height;
    int srcLeft = c.srcLeft, srcTop = c.srcTop;
    const IntRect clipBox{0, 0, c.clipW, c.clipH};
    const bool any = dest->GetOverlapRect(destLeft, destTop, width, height, source.get(), srcLeft,
                                          srcTop, c.clipW ? &clipBox : nullptr);
    // The return value is true exactly when some area is left.
    EXPECT_EQ(any, c.outWidth > 0 && c.outHeight > 0);
    EXPECT_EQ(destLeft, c.outDestLeft);
    EXPECT_EQ(destTop, c.outDestTop);
    EXPECT_EQ(width, c.outWidth);
    EXPECT_EQ(height, c.outHeight);
    EXPECT_EQ(srcLeft, c.outSrcLeft);
    EXPECT_EQ(srcTop, c.outSrcTop);
  }
  int destLeft = 3, destTop = 4, width = 0, height = 7, srcLeft = 1, srcTop = 2;
  EXPECT_FALSE(dest->GetOverlapRect(destLeft, destTop, width, height, source.get(), srcLeft,
                                    srcTop, nullptr));
  EXPECT_EQ(destLeft, 3);  // zero size: nothing changes
  EXPECT_EQ(height, 7);
}

TEST(BitmapTransfer, SameFormatCopiesIncludingUnalignedBits) {
  std::mt19937 rng(5);
  for (BitmapFormat format : {BitmapFormat::Mask1, BitmapFormat::EightBpp, BitmapFormat::Rgb,
                              BitmapFormat::Argb}) {
    BitmapPtr source = Make(20, 6, format);
    BitmapPtr dest = Make(23, 7, format);
    testing_util::Fill(source.get(), rng);
    testing_util::Fill(dest.get(), rng);
    // A snapshot of the destination, used to prove that pixels outside the copied rectangle stay
    // as they were.
    BitmapPtr before(dest->Clone());
    // Source column 3 lands on destination column 5. For Mask1 those are different bit positions,
    // so the bits must be shifted and cannot be copied bytewise.
    ASSERT_TRUE(dest->TransferBitmap(5, 2, 11, 4, source.get(), 3, 1));
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 23; ++x) {
        const bool inside = x >= 5 && x < 16 && y >= 2 && y < 6;
        EXPECT_EQ(Pixel(dest.get(), x, y),
                  inside ? Pixel(source.get(), x - 2, y - 1) : Pixel(before.get(), x, y))
            << static_cast<int>(format) << " at " << x << "," << y;
      }
    }
    // Column 30 lies beyond the 23 columns, so nothing overlaps and the call reports false.
    EXPECT_FALSE(dest->TransferBitmap(30, 0, 5, 5, source.get(), 0, 0));
  }
}

TEST(BitmapTransfer, ConvertsOrRefusesDifferentFormats) {
  BitmapPtr source = Make(4, 2, BitmapFormat::EightBpp);
  source->SetPaletteEntry(7, 0xFF336699);
  source->GetScanline(1)[2] = 7;
  BitmapPtr dest = Make(6, 3, BitmapFormat::Rgb);
  ASSERT_TRUE(dest->TransferBitmap(1, 1, 4, 2, source.get(), 0, 0));
  // Source pixel (2, 1) lands at (3, 2), and its index 7 is written as the palette colour, blue
  // byte first.
  EXPECT_EQ(Pixel(dest.get(), 3, 2), (std::vector<uint8_t>{0x99, 0x66, 0x33}));

  // Argb into Rgb is not a supported pair: nothing is written.
  BitmapPtr argb = Make(4, 2, BitmapFormat::Argb);
  argb->Clear(0xFFFFFFFF);
  BitmapPtr before(dest->Clone());
  EXPECT_FALSE(dest->TransferBitmap(0, 0, 4, 2, argb.get(), 0, 0));
  EXPECT_TRUE(testing_util::SamePixels(dest.get(), before.get()));
}

// ---------------------------------------------------------------------------
// Alpha operations and channels

TEST(BitmapAlpha, MultiplyAlpha) {
  BitmapPtr argb = Make(2, 1, BitmapFormat::Argb);
  argb->SetPixel(0, 0, 0xFF102030);
  argb->SetPixel(1, 0, 0x01102030);
  // Alpha is scaled by value / 255 and truncated: 255 * 128 / 255 = 128, but 1 * 128 / 255 = 0.
  // The colour bytes do not change.
  ASSERT_TRUE(argb->MultiplyAlpha(128));
  EXPECT_EQ(Argb32(argb.get(), 0, 0), 0x80102030u);
  EXPECT_EQ(Argb32(argb.get(), 1, 0), 0x00102030u);

  BitmapPtr rgb = Make(2, 1, BitmapFormat::Rgb);
  rgb->Clear(0xFF405060);
  ASSERT_TRUE(rgb->MultiplyAlpha(128));
  // A format without alpha is first converted to Argb as opaque, which is why the result is 0x80.
  EXPECT_EQ(rgb->GetFormat(), BitmapFormat::Argb);
  EXPECT_EQ(Argb32(rgb.get(), 1, 0), 0x80405060u);

  BitmapPtr mask = Make(9, 1, BitmapFormat::Mask1);
  mask->SetPixel(8, 0, 0xFF000000);
  // One bit cannot hold a partial value, so the mask widens to 8 bits; the set pixel becomes 100
  // and the others stay 0.
  ASSERT_TRUE(mask->MultiplyAlpha(100));
  EXPECT_EQ(mask->GetFormat(), BitmapFormat::Mask8);
  EXPECT_EQ(mask->GetScanline(0)[8], 100);
  EXPECT_EQ(mask->GetScanline(0)[7], 0);

  // Argb cannot be converted to anything, so an Argb stays Argb; a format
  // that cannot become Argb leaves the bitmap as it was.
  BitmapPtr mask8 = Make(2, 1, BitmapFormat::Mask8);
  mask8->Clear(0xC8000000);
  ASSERT_TRUE(mask8->MultiplyAlpha(300));  // clamped to 255
  EXPECT_EQ(mask8->GetScanline(0)[0], 200);
}

TEST(BitmapAlpha, MultiplyAlphaByMask) {
  BitmapPtr target = Make(2, 2, BitmapFormat::Mask8);
  target->Clear(200u << 24);
  BitmapPtr mask = Make(2, 2, BitmapFormat::Mask8);
  mask->Clear(100u << 24);
  ASSERT_TRUE(target->MultiplyAlphaByMask(mask.get()));
  // The product is truncated: 200 * 100 / 255 = 78.4 gives 78.
  EXPECT_EQ(target->GetScanline(1)[1], 78);

  // A 1-bit mask zeroes uncovered pixels of an Argb bitmap.
  BitmapPtr argb = Make(3, 1, BitmapFormat::Argb);
  argb->Clear(0xFF010203);
  BitmapPtr bits = Make(3, 1, BitmapFormat::Mask1);
  bits->SetPixel(1, 0, 0xFF000000);
  // A set bit counts as full alpha and keeps 0xFF; a clear bit gives 0. Colour survives even where
  // alpha is zero.
  ASSERT_TRUE(argb->MultiplyAlphaByMask(bits.get()));
  EXPECT_EQ(Argb32(argb.get(), 0, 0), 0x00010203u);
  EXPECT_EQ(Argb32(argb.get(), 1, 0), 0xFF010203u);

  // A mask of another size is stretched to the bitmap's size first.
  BitmapPtr big = Make(4, 4, BitmapFormat::Mask8);
  big->Clear(0xFF000000);
  BitmapPtr small = Make(1, 1, BitmapFormat::Mask8);
  small->Clear(0x80000000);
  ASSERT_TRUE(big->MultiplyAlphaByMask(small.get()));
  // The single mask pixel spreads over all sixteen, so the far corner gets 255 * 128 / 255 = 128.
  EXPECT_EQ(big->GetScanline(3)[3], 128);

  // A plain bitmap takes the mask as its alpha.
  BitmapPtr rgb = Make(2, 1, BitmapFormat::Rgb);
  rgb->Clear(0xFF112233);
  BitmapPtr alpha = Make(2, 1, BitmapFormat::Mask8);
  alpha->SetPixel(1, 0, 0x44000000);
  ASSERT_TRUE(rgb->MultiplyAlphaByMask(alpha.get()));
  EXPECT_EQ(rgb->GetFormat(), BitmapFormat::Argb);
  EXPECT_EQ(Argb32(rgb.get(), 0, 0), 0x00112233u);
  EXPECT_EQ(Argb32(rgb.get(), 1, 0), 0x44112233u);
}

TEST(BitmapAlpha, LoadChannel) {
  // Red of an 8-bit palette image into the blue of an Argb image.
  BitmapPtr dest = Make(2, 1, BitmapFormat::Argb);
  dest->Clear(0x80102030);
  BitmapPtr source = Make(2, 1, BitmapFormat::EightBpp);
  source->SetPaletteEntry(1, 0xFFAB0000);
  source->GetScanline(0)[1] = 1;
  // The first argument picks the destination channel and the last the source channel; here 3 is
  // blue, 1 is red and 4, used below, is alpha. Pixel 0 has index 0, black on the default ramp, so
  // its blue drops to 0.
  ASSERT_TRUE(dest->LoadChannel(3, source.get(), 1));
  EXPECT_EQ(Argb32(dest.get(), 0, 0), 0x80102000u);
  EXPECT_EQ(Argb32(dest.get(), 1, 0), 0x801020ABu);

  // Alpha from a 1-bit mask: an Rgb destination becomes Argb.
  BitmapPtr rgb = Make(9, 1, BitmapFormat::Rgb);
  rgb->Clear(0xFF445566);
  BitmapPtr bits = Make(9, 1, BitmapFormat::Mask1);
  bits->SetPixel(8, 0, 0xFF000000);
  // A set bit loads as 0xFF and a clear bit as 0, so the pixels outside the mask turn transparent
  // but keep their colour.
  ASSERT_TRUE(rgb->LoadChannel(4, bits.get(), 4));
  EXPECT_EQ(rgb->GetFormat(), BitmapFormat::Argb);
  EXPECT_EQ(Argb32(rgb.get(), 8, 0), 0xFF445566u);
  EXPECT_EQ(Argb32(rgb.get(), 0, 0), 0x00445566u);

  // A source of another size is stretched.
  BitmapPtr wide = Make(4, 2, BitmapFormat::Mask8);
  BitmapPtr one = Make(1, 1, BitmapFormat::Argb);
  one->Clear(0x33000000);
  // An 8-bit mask holds nothing but alpha, so channel 4 is the one it accepts as destination.
  ASSERT_TRUE(wide->LoadChannel(4, one.get(), 4));
  EXPECT_EQ(wide->GetScanline(1)[3], 0x33);

  // Refused: alpha of a plain source, a colour of a mask, a colour into a
  // mask, unknown channels. The destination is left as it was.
  BitmapPtr plain = Make(2, 1, BitmapFormat::Rgb);
  BitmapPtr mask = Make(2, 1, BitmapFormat::Mask8);
  EXPECT_FALSE(dest->LoadChannel(4, plain.get(), 4));
  EXPECT_FALSE(dest->LoadChannel(1, mask.get(), 1));
  EXPECT_FALSE(mask->LoadChannel(1, plain.get(), 1));
  EXPECT_FALSE(dest->LoadChannel(0, plain.get(), 1));
  EXPECT_FALSE(dest->LoadChannel(1, plain.get(), 5));
  EXPECT_EQ(mask->GetFormat(), BitmapFormat::Mask8);
  // Still the value from the first load, which shows that the refused calls wrote nothing.
  EXPECT_EQ(Argb32(dest.get(), 1, 0), 0x801020ABu);
}

// ---------------------------------------------------------------------------
// DownSampleScanline

TEST(BitmapDownSample, PicksSourcePixelsAndMirrors) {
  BitmapPtr gray = Make(4, 1, BitmapFormat::EightBpp);
  for (int x = 0; x < 4; ++x) gray->GetScanline(0)[x] = static_cast<uint8_t>(10 + x);
  uint8_t out[8] = {};
  // The arguments after the buffer are output depth, full output width, mirroring, and the first
  // column and count to produce. Column x reads source x * 4 / 2, so pixels 0 and 2 are picked,
  // without averaging.
  gray->DownSampleScanline(0, out, 8, 2, false, 0, 2);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[1], 12);
  gray->DownSampleScanline(0, out, 8, 2, true, 0, 2);
  EXPECT_EQ(out[0], 12);
  EXPECT_EQ(out[1], 10);
  // Only columns 5 to 7 of an 8-pixel output are produced, and they are written from the start of
  // the buffer.
  gray->DownSampleScanline(0, out, 8, 8, false, 5, 3);  // enlarging: 5/2, 6/2, 7/2
  EXPECT_EQ(out[0], 12);
  EXPECT_EQ(out[1], 13);
  EXPECT_EQ(out[2], 13);

  BitmapPtr bits = Make(4, 1, BitmapFormat::OneBpp);
  bits->SetPixel(1, 0, 0xFFFFFFFF);
  // One-bit pixels expand to 0 or 0xFF in 8-bit output.
  bits->DownSampleScanline(0, out, 8, 4, false, 0, 4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0xFF);

  gray->SetPaletteEntry(12, 0xFF0A0B0C);
  uint8_t rgb[6] = {};
  // With 24-bit output the index is resolved through the palette. The second pixel reads source
  // column 2, whose index 12 was given a colour above.
  gray->DownSampleScanline(0, rgb, 24, 2, false, 0, 2);
  EXPECT_EQ(rgb[3], 0x0C);
  EXPECT_EQ(rgb[4], 0x0B);
  EXPECT_EQ(rgb[5], 0x0A);

  // A clip window beyond the destination width reads no further than the row.
  uint8_t wide[16] = {};
  // Row 7 does not exist, and the last column, 2 + 15 = 17, would read source 17 * 4 / 3 = 22. The
  // expected 13 is the last pixel of the only row.
  gray->DownSampleScanline(7, wide, 8, 3, false, 2, 16);
  EXPECT_EQ(wide[15], 13);
}

}  // namespace
}  // namespace vz
