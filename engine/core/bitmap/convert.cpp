/*
 * Converts pixel rows between bitmap formats, widening to mask, 24-bit or 32-bit pixels and
 * dropping the fourth byte from 32 to 24 bits. ConvertScanlines checks the pair and the source
 * region, then passes each row to ConvertRow, which relies on those checks. CloneConvert writes
 * into a new bitmap, while ConvertFormat fills a new buffer from the bitmap's own rows and then
 * swaps it in. Geometry, format and palette are read from the source during the loop, so they must
 * stay unchanged until it ends.
 */
#include "engine/core/bitmap/convert.h"

#include <climits>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/pixel_util.h"

namespace vz {

namespace {

// Stores blue first and drops the alpha: 0xFF112233 becomes the bytes 0x33, 0x22, 0x11.
void PutBgr(uint8_t* p, uint32_t argb) {
  p[0] = static_cast<uint8_t>(argb);
  p[1] = static_cast<uint8_t>(argb >> 8);
  p[2] = static_cast<uint8_t>(argb >> 16);
}

// Converts one row of width pixels starting at pixel srcLeft.
void ConvertRow(BitmapFormat destFormat, uint8_t* dest, const uint8_t* src, int width,
                int srcLeft, BitmapSource* source, const uint8_t* greyTable) {
  // Only pairs accepted by IsConversionSupported arrive here, so the last else of each case stands
  // for the source formats still left.
  const BitmapFormat srcFormat = source->GetFormat();
  // Widened so that byte offsets such as left * 4 are computed in 64 bits.
  const int64_t left = srcLeft;
  switch (destFormat) {
    case BitmapFormat::Mask8:
      if (srcFormat == BitmapFormat::EightBpp) {
        const uint8_t* s = src + left;
        if (greyTable) {
          for (int x = 0; x < width; ++x) dest[x] = greyTable[s[x]];
        } else {
          // Without a palette the index is already the grey value, so the row is copied as it is.
          memcpy(dest, s, static_cast<size_t>(width));
        }
      } else {
        uint8_t clear = 0;
        uint8_t set = 255;
        if (srcFormat == BitmapFormat::OneBpp && source->GetPalette()) {
          clear = static_cast<uint8_t>(PaletteGrey(source->GetPalette()[0]));
          set = static_cast<uint8_t>(PaletteGrey(source->GetPalette()[1]));
        }
        // The offset is added per pixel because a clip may start inside a byte: pixel 10 is bit 5
        // of byte 1.
        for (int x = 0; x < width; ++x) dest[x] = GetRowBit(src, left + x) ? set : clear;
      }
      return;
    case BitmapFormat::Rgb:
      if (srcFormat == BitmapFormat::OneBpp) {
        const uint32_t clear = source->GetPaletteArgb(0);
        const uint32_t set = source->GetPaletteArgb(1);
        for (int x = 0; x < width; ++x) PutBgr(dest + x * 3, GetRowBit(src, left + x) ? set : clear);
      } else if (srcFormat == BitmapFormat::EightBpp) {
        const uint8_t* s = src + left;
        const uint32_t* palette = source->GetPalette();
        for (int x = 0; x < width; ++x) {
          if (palette) {
            PutBgr(dest + x * 3, palette[s[x]]);
          } else {
            // With no palette, index 100 gives blue, green and red all 100.
            memset(dest + x * 3, s[x], 3);
          }
        }
      } else {  // Rgb32
        const uint8_t* s = src + left * 4;
        for (int x = 0; x < width; ++x) memcpy(dest + x * 3, s + x * 4, 3);
      }
      return;
    default:  // Rgb32 and Argb
      if (srcFormat == BitmapFormat::OneBpp) {
        const uint32_t clear = source->GetPaletteArgb(0);
        const uint32_t set = source->GetPaletteArgb(1);
        for (int x = 0; x < width; ++x) StoreArgb(dest + x * 4, GetRowBit(src, left + x) ? set : clear);
      } else if (srcFormat == BitmapFormat::EightBpp) {
        const uint8_t* s = src + left;
        const uint32_t* palette = source->GetPalette();
        for (int x = 0; x < width; ++x) {
          StoreArgb(dest + x * 4, palette ? palette[s[x]] : DefaultPaletteEntry(8, s[x]));
        }
      } else if (srcFormat == BitmapFormat::Rgb) {
        const uint8_t* s = src + left * 3;
        for (int x = 0; x < width; ++x) {
          memcpy(dest + x * 4, s + x * 3, 3);
          // A 24-bit source has no alpha, so the fourth byte is set to opaque.
          dest[x * 4 + 3] = 255;
        }
      } else {  // Rgb32
        memcpy(dest, src + left * 4, static_cast<size_t>(width) * 4);
      }
      return;
  }
}

}  // namespace

bool IsConversionSupported(BitmapFormat dest, BitmapFormat source) {
  // Sources with an alpha channel are refused for every destination; Argb can only be a result.
  if (dest == source || BitmapFormatType(source) == BitmapType::Alpha) return false;
  switch (dest) {
    case BitmapFormat::Mask8:
      return source == BitmapFormat::Mask1 || source == BitmapFormat::OneBpp ||
             source == BitmapFormat::EightBpp;
    case BitmapFormat::Rgb:
      return source == BitmapFormat::OneBpp || source == BitmapFormat::EightBpp ||
             source == BitmapFormat::Rgb32;
    case BitmapFormat::Rgb32:
    case BitmapFormat::Argb:
      return source == BitmapFormat::OneBpp || source == BitmapFormat::EightBpp ||
             source == BitmapFormat::Rgb || source == BitmapFormat::Rgb32;
    default:
      return false;
  }
}

bool ConvertScanlines(BitmapFormat destFormat, uint8_t* dest, int destPitch, int width,
                      int height, BitmapSource* source, int srcLeft, int srcTop) {
  if (!dest || !source || width < 0 || height < 0 || srcLeft < 0 || srcTop < 0) return false;
  if (!IsConversionSupported(destFormat, source->GetFormat())) return false;
  // The sum is made in 64 bits, so a large srcLeft plus width cannot wrap and pass the check.
  if (static_cast<int64_t>(srcLeft) + width > source->GetWidth() ||
      static_cast<int64_t>(srcTop) + height > source->GetHeight()) {
    return false;
  }
  uint8_t greyTable[256];
  const uint8_t* grey = nullptr;
  if (destFormat == BitmapFormat::Mask8 && source->GetFormat() == BitmapFormat::EightBpp &&
      source->GetPalette()) {
    const uint32_t* palette = source->GetPalette();
    // Built once per call rather than per pixel. Pure red gives 30 * 255 / 100 = 76, and white
    // gives 255, so the result fits a byte.
    for (int i = 0; i < 256; ++i) greyTable[i] = static_cast<uint8_t>(PaletteGrey(palette[i]));
    grey = greyTable;
  }
  // Pixel bytes only, without the padding up to the pitch.
  const size_t destRowBytes =
      static_cast<size_t>(width) * static_cast<size_t>(BitmapFormatBpp(destFormat) / 8);
  for (int y = 0; y < height; ++y) {
    uint8_t* out = dest + static_cast<int64_t>(y) * destPitch;
    const uint8_t* src = source->GetScanline(srcTop + y);
    // A source row that cannot be supplied becomes zeros, and the call still succeeds.
    if (!src) {
      memset(out, 0, destRowBytes);
      continue;
    }
    ConvertRow(destFormat, out, src, width, srcLeft, source, grey);
  }
  return true;
}

Bitmap* BitmapSource::CloneConvert(BitmapFormat format, const IntRect* clip) {
  if (clip) {
    // The clipped area is copied first and that copy is converted in place, so this bitmap is
    // untouched.
    OwnedBitmap clone(Clone(clip));
    if (!clone.Get() || !clone->ConvertFormat(format)) return nullptr;
    return clone.Release();
  }
  if (width_ <= 0 || height_ <= 0) return nullptr;
  // Equal formats count as unsupported below, so they must be handled as a plain copy first.
  if (format == GetFormat()) return Clone(nullptr);
  if (!IsConversionSupported(format, GetFormat())) return nullptr;
  OwnedBitmap result(NewBitmap(width_, height_, format));
  if (!result.Get()) return nullptr;
  if (!ConvertScanlines(format, result->GetBuffer(), result->GetPitch(), width_, height_, this, 0,
                        0)) {
    return nullptr;
  }
  return result.Release();
}

bool Bitmap::ConvertFormat(BitmapFormat format) {
  if (format == GetFormat()) return true;
  if (!buffer_ || !IsConversionSupported(format, GetFormat())) return false;
  const int newBpp = BitmapFormatBpp(format);
  const int64_t newPitch = ComputeBitmapPitch(width_, newBpp);
  if (newPitch < 0) return false;
  // Same size rule as Create: 10 pixels by 5 rows in Rgb need 30 bytes a row, rounded to 32, so 5
  // * 32 + 4 = 164.
  const int64_t bytes = static_cast<int64_t>(height_) * newPitch + 4;
  if (bytes > INT32_MAX) return false;
  uint8_t* newBuffer = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(bytes)));
  if (!newBuffer) return false;
  // Must run before any member changes, since the rows are read through the old buffer, pitch,
  // format and palette.
  ConvertScanlines(format, newBuffer, static_cast<int>(newPitch), width_, height_, this, 0, 0);
  // Taken before bpp_ changes, because going from 1 bit to 8 bits raises the size from 2 to 256
  // entries.
  const int oldPaletteSize = GetPaletteSize();
  // Every failure exit lies above this point, which is what leaves the bitmap unchanged on false.
  FreeBuffer();
  buffer_ = newBuffer;
  // The new buffer was allocated here, so the bitmap owns it even if the old memory was the
  // caller's.
  external_ = 0;
  bpp_ = newBpp;
  type_ = BitmapFormatType(format);
  pitch_ = static_cast<int32_t>(newPitch);
  // A palette only stays where it still describes the pixels' index range.
  if (newBpp >= 24 || GetPaletteSize() != oldPaletteSize) FreePalette();
  return true;
}

}  // namespace vz
