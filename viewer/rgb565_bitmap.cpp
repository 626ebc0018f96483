/*
 * Holds and reworks the viewer's 16-bit images. Create is where an image gets its pixel block, and
 * Reset gives the block back; the other operations work on the block in place or build a new image
 * through NewRgb565Image, which the caller then owns. New images sit in an OwnedImage until they
 * are finished, so an early return frees them. Scaling runs in two passes, first across and then
 * down, both driven by tables of source positions and weights.
 */
#include "viewer/rgb565_bitmap.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "viewer/viewer_internal.h"

namespace vz {
namespace {

// Two pixels mixed with weights that add up to 256, each channel at 8 bits.
uint16_t Blend(uint16_t a, uint16_t b, uint32_t wa, uint32_t wb) {
  // The channels are widened with zero low bits, so that the shifts at the end undo this exactly
  // and two equal pixels blend to the same pixel.
  const uint32_t ra = static_cast<uint32_t>(a >> 11) << 3;
  const uint32_t ga = static_cast<uint32_t>((a >> 5) & 0x3F) << 2;
  const uint32_t ba = static_cast<uint32_t>(a & 0x1F) << 3;
  const uint32_t rb = static_cast<uint32_t>(b >> 11) << 3;
  const uint32_t gb = static_cast<uint32_t>((b >> 5) & 0x3F) << 2;
  const uint32_t bb = static_cast<uint32_t>(b & 0x1F) << 3;
  // Adding 128 rounds the division by 256. A red of 31 and one of 0 at 128 each give (248 * 128 +
  // 128) >> 8 = 124, packed as 15.
  const uint32_t r = (ra * wa + rb * wb + 128) >> 8;
  const uint32_t g = (ga * wa + gb * wb + 128) >> 8;
  const uint32_t bl = (ba * wa + bb * wb + 128) >> 8;
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (bl >> 3));
}

// One entry per destination pixel: the source pixel and its weight, and the
// next one's.
struct Tap {
  int32_t index;
  uint32_t weightHere;
  uint32_t weightNext;
};

// A table of count taps from a source span of sourceCount pixels.
Tap* BuildTaps(int32_t count, int32_t sourceCount) {
  // The caller owns the table, and a null return means there was no memory for it.
  Tap* taps = static_cast<Tap*>(MemAllocArray(static_cast<size_t>(count), sizeof(Tap)));
  if (!taps) return nullptr;
  for (int32_t i = 0; i < count; ++i) {
    // Pixel i lies at i * sourceCount / count in the source; the whole part is the index and the
    // remainder becomes the weight in 256ths. For 4 pixels from 2, i = 3 gives q = 6: index 1, and
    // (2 << 8) / 4 = 128 for the next pixel. As i stays below count, the index stays below
    // sourceCount, but index + 1 may reach it, which the user of the table has to check.
    const int64_t q = static_cast<int64_t>(i) * sourceCount;
    const uint32_t w = static_cast<uint32_t>(((q % count) << 8) / count);
    taps[i].index = static_cast<int32_t>(q / count);
    taps[i].weightHere = 256 - w;
    taps[i].weightNext = w;
  }
  return taps;
}

}  // namespace

Rgb565Bitmap::~Rgb565Bitmap() { Reset(); }

Rgb565Bitmap* NewRgb565Image(int32_t width, int32_t height, uint8_t fill) {
  OwnedImage image(New<Rgb565Bitmap>());
  if (!image || !image->Create(width, height)) return nullptr;
  // Create has already zeroed the pixels, so a fill of 0 needs no second pass.
  if (fill != 0) image->FillBytes(fill);
  return image.Release();
}

void Rgb565Bitmap::Reset() {
  MemFree(pixels_);
  pixels_ = nullptr;
  width_ = height_ = stride_ = 0;
}

bool Rgb565Bitmap::Create(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return false;
  Reset();
  // Rows are padded to 4 bytes: a width of 3 needs 6 bytes and gets 8.
  const int64_t stride = StrideFor(width);
  const int64_t bytes = stride * height;
  // The product cannot overflow: the stride is at most 2^32 and the height below 2^31. The limit
  // also makes the stride fit its 32-bit field.
  if (bytes > kMaxBytes) return false;
  pixels_ = static_cast<uint8_t*>(MemAllocEx(static_cast<size_t>(bytes), 0));
  if (!pixels_) return false;
  std::memset(pixels_, 0, static_cast<size_t>(bytes));
  // Set only once the block exists, so a failure after Reset leaves zero sizes beside the null
  // pointer.
  width_ = width;
  height_ = height;
  stride_ = static_cast<int32_t>(stride);
  return true;
}

void Rgb565Bitmap::FillBytes(uint8_t value) {
  if (pixels_) std::memset(pixels_, value, static_cast<size_t>(stride_) * height_);
}

Rgb565Bitmap* Rgb565Bitmap::Clone() const {
  if (!pixels_) return nullptr;
  OwnedImage copy(NewRgb565Image(width_, height_));
  if (!copy) return nullptr;
  // Equal widths give equal strides, so the whole block can be copied at once, padding included.
  std::memcpy(copy->pixels_, pixels_, static_cast<size_t>(stride_) * height_);
  return copy.Release();
}

void Rgb565Bitmap::CopyRect(int32_t destX, int32_t destY, int32_t width, int32_t height,
                            const Rgb565Bitmap* source, int32_t srcX, int32_t srcY) {
  if (width <= 0 || height <= 0 || !source || !source->pixels_ || !pixels_) return;
  // Source rectangle clipped to the source.
  int64_t sl = srcX, st = srcY, sr = int64_t{srcX} + width, sb = int64_t{srcY} + height;
  if (sl < 0) sl = 0;
  if (st < 0) st = 0;
  if (sr > source->width_) sr = source->width_;
  if (sb > source->height_) sb = source->height_;
  if (sr <= sl || sb <= st) return;
  // Moved to the destination and clipped to it.
  int64_t dl = int64_t{destX} + (sl - srcX), dt = int64_t{destY} + (st - srcY);
  // The rectangle keeps its clipped size here; whatever the source clip cut off at the left or top
  // has moved the destination start by the same amount.
  int64_t dr = dl + (sr - sl), db = dt + (sb - st);
  if (dl < 0) {
    // dl is negative, so this moves the source start forward by the columns that are cut off:
    // destX -3 with srcX 0 starts at source column 3.
    sl -= dl;
    dl = 0;
  }
  if (dt < 0) {
    st -= dt;
    dt = 0;
  }
  if (dr > width_) dr = width_;
  if (db > height_) db = height_;
  if (dr <= dl || db <= dt) return;
  const size_t rowBytes = static_cast<size_t>(dr - dl) * 2;
  for (int64_t y = dt; y < db; ++y) {
    const uint16_t* from = source->GetRow(static_cast<int32_t>(st + (y - dt))) + sl;
    uint16_t* to = GetRow(static_cast<int32_t>(y)) + dl;
    std::memmove(to, from, rowBytes);
  }
}

void Rgb565Bitmap::FillRect(const IntRect& rect, uint16_t colour) {
  if (!pixels_) return;
  const int32_t left = rect.left < 0 ? 0 : rect.left;
  const int32_t top = rect.top < 0 ? 0 : rect.top;
  const int32_t right = rect.right > width_ ? width_ : rect.right;
  const int32_t bottom = rect.bottom > height_ ? height_ : rect.bottom;
  // An empty or inverted rectangle, or one wholly outside the image, leaves no rows or no columns,
  // and nothing is written.
  for (int32_t y = top; y < bottom; ++y) {
    uint16_t* row = GetRow(y);
    for (int32_t x = left; x < right; ++x) row[x] = colour;
  }
}

void Rgb565Bitmap::DrawFrame(const IntRect& rect, uint16_t colour, int32_t thickness) {
  const int64_t t = thickness;
  const int32_t l = rect.left, top = rect.top, r = rect.right, b = rect.bottom;
  // The strips lie outside the rectangle: with left 10 and thickness 2 this one covers columns 8
  // and 9. Each corner is painted by two strips in the same colour, and a thickness of 0 gives
  // four empty strips.
  FillRect(IntRect{Clamp32(l - t), Clamp32(top - t), l, Clamp32(b + t)}, colour);
  FillRect(IntRect{Clamp32(l - t), Clamp32(top - t), Clamp32(r + t), top}, colour);
  FillRect(IntRect{r, Clamp32(top - t), Clamp32(r + t), Clamp32(b + t)}, colour);
  FillRect(IntRect{Clamp32(l - t), b, Clamp32(r + t), Clamp32(b + t)}, colour);
}

bool Rgb565Bitmap::FromBitmap(Bitmap* source) {
  if (!source || !source->GetBuffer() || source->GetWidth() <= 0 || source->GetHeight() <= 0 ||
      source->GetBPP() != 32)
    return false;
  // Checked only after the source, because Create drops the old pixels.
  if (!Create(source->GetWidth(), source->GetHeight())) return false;
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* from = source->GetScanline(y);
    uint16_t* to = GetRow(y);
    for (int32_t x = 0; x < width_; ++x, from += 4) {
      // The source bytes are blue, green, red and one that is skipped. Only the top 5, 6 and 5
      // bits are kept: a red of 207 becomes 25.
      to[x] =
          static_cast<uint16_t>(((from[2] >> 3) << 11) | ((from[1] >> 2) << 5) | (from[0] >> 3));
    }
  }
  return true;
}

Bitmap* Rgb565Bitmap::ToBitmap() const {
  if (!pixels_) return nullptr;
  Bitmap* bitmap = New<Bitmap>();
  if (!bitmap) return nullptr;
  if (!bitmap->Create(width_, height_, BitmapFormat::Rgb32)) {
    Delete(bitmap);
    return nullptr;
  }
  for (int32_t y = 0; y < height_; ++y) {
    const uint16_t* from = GetRow(y);
    uint8_t* to = bitmap->GetScanline(y);
    for (int32_t x = 0; x < width_; ++x, to += 4) {
      const uint16_t p = from[x];
      // The lost low bits come back as zeros, so white turns into 248, 252, 248 and not 255
      // throughout.
      to[0] = static_cast<uint8_t>((p & 0x1F) << 3);
      to[1] = static_cast<uint8_t>(((p >> 5) & 0x3F) << 2);
      to[2] = static_cast<uint8_t>((p >> 11) << 3);
      to[3] = 0;
    }
  }
  return bitmap;
}

Rgb565Bitmap* Rgb565Bitmap::Rotate(bool clockwise, bool counterClockwise) const {
  if (!pixels_) return nullptr;
  const bool quarter = clockwise || counterClockwise;
  // A quarter turn swaps width and height; a half turn keeps them.
  OwnedImage result(quarter ? NewRgb565Image(height_, width_) : NewRgb565Image(width_, height_));
  if (!result) return nullptr;
  Rgb565Bitmap* out = result.Get();
  for (int32_t y = 0; y < height_; ++y) {
    const uint16_t* row = GetRow(y);
    for (int32_t x = 0; x < width_; ++x) {
      // In an image 3 wide and 2 high, the pixel at (0, 0) goes to (1, 0) clockwise, to (0, 2)
      // counter-clockwise and to (2, 1) for a half turn. If both flags are set, clockwise wins.
      if (clockwise)
        out->SetPixel(height_ - 1 - y, x, row[x]);
      else if (counterClockwise)
        out->SetPixel(y, width_ - 1 - x, row[x]);
      else
        out->SetPixel(width_ - 1 - x, height_ - 1 - y, row[x]);
    }
  }
  return result.Release();
}

Rgb565Bitmap* Rgb565Bitmap::ScaleBilinear(int32_t destWidth, int32_t destHeight,
                                          const IntRect* clip) const {
  if (!pixels_ || destWidth <= 0 || destHeight <= 0) return nullptr;
  IntRect dest{0, 0, destWidth, destHeight};
  if (clip) dest.Intersect(*clip);
  if (dest.IsEmpty()) return nullptr;
  // The source part under the destination part, in 8-bit fixed point steps.
  IntRect part{0, 0, width_, height_};
  if (clip) {
    // Source pixels per destination pixel, in 256ths. From 100 to 400 wide the step is 64, and a
    // clip from 100 to 300 takes source columns 25 to 75.
    const int64_t sx = (static_cast<int64_t>(width_) << 8) / destWidth;
    const int64_t sy = (static_cast<int64_t>(height_) << 8) / destHeight;
    part.Intersect(
        IntRect{Clamp32((sx * clip->left + 128) >> 8), Clamp32((sy * clip->top + 128) >> 8),
                Clamp32((sx * clip->right + 128) >> 8), Clamp32((sy * clip->bottom + 128) >> 8)});
  }
  // A very thin clip can round to no source pixels: at step 64, columns 0 to 1 both give 0.
  if (part.IsEmpty()) return nullptr;
  const int32_t dw = static_cast<int32_t>(dest.Width());
  const int32_t dh = static_cast<int32_t>(dest.Height());
  const int32_t pw = static_cast<int32_t>(part.Width());
  const int32_t ph = static_cast<int32_t>(part.Height());

  // The tables count from the start of part and spread all of it over the destination, so indexes
  // are relative to part.left and part.top.
  OwnedMemory<Tap> columns(BuildTaps(dw, pw));
  OwnedMemory<Tap> rows(BuildTaps(dh, ph));
  if (!columns || !rows) return nullptr;

  // The first pass sets the width and keeps the source rows, limited to those of part. The fill
  // does not show, since every pixel is written below.
  OwnedImage across(NewRgb565Image(dw, ph, 0xFF));
  if (!across) return nullptr;
  for (int32_t y = 0; y < ph; ++y) {
    const uint16_t* from = GetRow(part.top + y) + part.left;
    uint16_t* to = across->GetRow(y);
    for (int32_t i = 0; i < dw; ++i) {
      const Tap& tap = columns.Get()[i];
      // The last source column has no right neighbour and is taken unblended; reading on would
      // leave the part.
      to[i] = tap.index + 1 < pw
                  ? Blend(from[tap.index], from[tap.index + 1], tap.weightHere, tap.weightNext)
                  : from[tap.index];
    }
  }

  OwnedImage result(NewRgb565Image(dw, dh, 0xFF));
  if (!result) return nullptr;
  for (int32_t j = 0; j < dh; ++j) {
    const Tap& tap = rows.Get()[j];
    const uint16_t* here = across->GetRow(tap.index);
    // Likewise the last row has no row below it, and null makes the loop copy it as it is.
    const uint16_t* next = tap.index + 1 < ph ? across->GetRow(tap.index + 1) : nullptr;
    uint16_t* to = result->GetRow(j);
    for (int32_t i = 0; i < dw; ++i)
      to[i] = next ? Blend(here[i], next[i], tap.weightHere, tap.weightNext) : here[i];
  }
  return result.Release();
}

}  // namespace vz
