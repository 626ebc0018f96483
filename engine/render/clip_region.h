#ifndef VZ_ENGINE_RENDER_CLIP_REGION_H
#define VZ_ENGINE_RENDER_CLIP_REGION_H

// The software driver's clip: a rectangle of device pixels, or a rectangle with
// an 8-bit coverage mask. Masks are shared between a region and its saved copies;
// a mask is never written once a region holds it, so sharing needs no copying.

#include <cstdint>

#include "engine/core/bitmap/bitmap.h"
#include "engine/core/geometry/rect.h"

namespace vz {

// Counted handle to a Bitmap; the bitmap is deleted when its count falls below 1.
class BitmapRef {
 public:
  BitmapRef() = default;
  BitmapRef(const BitmapRef& other) { Assign(other); }
  BitmapRef& operator=(const BitmapRef& other) {
    Assign(other);
    return *this;
  }
  ~BitmapRef() { Release(); }

  // Drops the current bitmap and holds a fresh empty one (count 1); the caller
  // then creates it. Null when no memory could be had.
  Bitmap* New();
  // Shares the other's bitmap (self-assignment is safe).
  void Assign(const BitmapRef& other);
  // Drops one reference; the handle holds nothing afterwards.
  void Release();
  void SetNull() { Release(); }

  Bitmap* Get() const { return block_ ? &block_->bitmap : nullptr; }
  Bitmap* operator->() const { return Get(); }
  bool IsNull() const { return block_ == nullptr; }
  int GetRefCount() const { return block_ ? block_->count : 0; }

 private:
  struct Counted {
    Bitmap bitmap;
    int32_t count = 1;
  };
  Counted* block_ = nullptr;
};

class ClipRegion {
 public:
  enum Kind : int32_t { RectKind = 0, MaskKind = 1 };

  // The whole device: a rectangle (0, 0, width, height).
  ClipRegion(int width, int height);
  ClipRegion(const ClipRegion& other);
  ClipRegion& operator=(const ClipRegion& other);
  ~ClipRegion();

  Kind GetKind() const { return kind_; }
  // Right and bottom exclusive; all zero for an empty clip.
  const IntRect& GetBox() const { return box_; }
  // The coverage of the box, pixel (x, y) of the device at (x - box left, y - box
  // top); meaningful for the mask kind only.
  const BitmapRef& GetMask() const { return mask_; }
  // The mask byte of device pixel (x, y), or 255 for a rectangle region; (x, y)
  // must lie inside the box.
  int GetCoverage(int x, int y) const;
  bool IsEmpty() const { return box_.IsEmpty(); }

  // Clips by a device rectangle.
  void IntersectRect(const IntRect& rect);
  // Makes the region the mask placed at maskBox (which has the mask's size),
  // cropped to rect; the region shares the mask when nothing is cropped.
  void IntersectMaskRect(const IntRect& rect, const IntRect& maskBox, const BitmapRef& mask);
  // Clips by a Mask8 coverage mask whose top-left pixel is the device pixel
  // (left, top); coverages multiply.
  void IntersectMask(int left, int top, const BitmapRef& mask);

 private:
  Kind kind_ = RectKind;
  IntRect box_;
  BitmapRef mask_;

  void SetEmpty();
};

}  // namespace vz

#endif
