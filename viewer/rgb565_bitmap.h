#ifndef VZ_VIEWER_RGB565_BITMAP_H
#define VZ_VIEWER_RGB565_BITMAP_H

// The 16-bit image the viewer hands to the screen: red in bits 11-15, green in
// bits 5-10, blue in bits 0-4; rows start on 4-byte boundaries.

#include <cstdint>

#include "engine/core/base/owned.h"
#include "engine/core/geometry/rect.h"

namespace vz {

class Bitmap;

class Rgb565Bitmap {
 public:
  // The largest pixel block an image may have; larger requests stay empty.
  static constexpr int64_t kMaxBytes = int64_t{1} << 28;

  Rgb565Bitmap() = default;
  ~Rgb565Bitmap();
  Rgb565Bitmap(const Rgb565Bitmap&) = delete;
  Rgb565Bitmap& operator=(const Rgb565Bitmap&) = delete;

  // Bytes per row for a width.
  static int64_t StrideFor(int64_t width) { return ((width * 16 + 31) / 32) * 4; }

  // Nothing (false) when either size is <= 0; otherwise the old pixels go and
  // a black image of that size takes their place (false and empty when the
  // memory cannot be had or the image would be too big).
  bool Create(int32_t width, int32_t height);
  // Every byte of the pixel block (255 gives white).
  void FillBytes(uint8_t value);
  // A copy, or null when there are no pixels.
  Rgb565Bitmap* Clone() const;
  // Copies the source rectangle to (destX, destY), clipped to both images.
  void CopyRect(int32_t destX, int32_t destY, int32_t width, int32_t height,
                const Rgb565Bitmap* source, int32_t srcX, int32_t srcY);
  // The rectangle clipped to the image.
  void FillRect(const IntRect& rect, uint16_t colour);
  // Four strips of the given thickness just outside the rectangle.
  void DrawFrame(const IntRect& rect, uint16_t colour, int32_t thickness);
  // Converts a 32-bit engine bitmap (Rgb32 or Argb; alpha is ignored). False
  // and unchanged for a source without pixels or of another depth.
  bool FromBitmap(Bitmap* source);
  // A new Rgb32 engine bitmap of the same size, or null without pixels.
  Bitmap* ToBitmap() const;
  // A new turned image: clockwise a quarter turn clockwise, else
  // counterClockwise a quarter turn the other way, else a half turn. Null
  // without pixels.
  Rgb565Bitmap* Rotate(bool clockwise, bool counterClockwise) const;
  // The part of the image scaled to destWidth x destHeight that lies inside
  // clip (in destination pixels; null for all of it), bilinearly. Null without
  // pixels or when the part is empty.
  Rgb565Bitmap* ScaleBilinear(int32_t destWidth, int32_t destHeight, const IntRect* clip) const;

  uint8_t* GetPixels() const { return pixels_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetStride() const { return stride_; }
  uint16_t* GetRow(int32_t y) const {
    return reinterpret_cast<uint16_t*>(pixels_ + static_cast<int64_t>(y) * stride_);
  }
  uint16_t GetPixel(int32_t x, int32_t y) const { return GetRow(y)[x]; }
  void SetPixel(int32_t x, int32_t y, uint16_t value) { GetRow(y)[x] = value; }

 private:
  void Reset();

  uint8_t* pixels_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t stride_ = 0;
};

// A new image of the size with every byte set to fill (0 black, 255 white);
// null when it cannot be made.
Rgb565Bitmap* NewRgb565Image(int32_t width, int32_t height, uint8_t fill = 0);

// Owns an image for the length of a step; unwinding frees it.
using OwnedImage = OwnedNew<Rgb565Bitmap>;

}  // namespace vz

#endif
