/*
 * Narrows the drawable area step by step, from a plain rectangle to a rectangle with a coverage
 * mask. IntersectRect and IntersectMask both lead to IntersectMaskRect when a mask must be adopted
 * or cropped, and only two overlapping masks need a product. Changed coverage goes into a fresh
 * bitmap, which leaves saved copies that share the old one intact. Lack of memory or an unusable
 * mask ends in the empty clip, so nothing is drawn rather than too much.
 */
#include "engine/render/clip_region.h"

#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {

Bitmap* BitmapRef::New() {
  Release();
  block_ = vz::New<Counted>();
  return Get();
}

// Counting the incoming block before releasing the current one keeps the bitmap alive when a
// handle with a count of 1 is assigned to itself.
void BitmapRef::Assign(const BitmapRef& other) {
  Counted* incoming = other.block_;
  if (incoming) ++incoming->count;
  Release();
  block_ = incoming;
}

void BitmapRef::Release() {
  Counted* block = block_;
  block_ = nullptr;
  if (block && --block->count < 1) Delete(block);
}

namespace {

// Box of a mask placed with its top-left pixel at (left, top), 64-bit so that a
// placement near the int32 limit cannot wrap.
IntRect PlacedBox(int left, int top, const Bitmap& mask) {
  const int64_t right = static_cast<int64_t>(left) + mask.GetWidth();
  const int64_t bottom = static_cast<int64_t>(top) + mask.GetHeight();
  return IntRect{left, top, static_cast<int32_t>(right > INT32_MAX ? INT32_MAX : right),
                 static_cast<int32_t>(bottom > INT32_MAX ? INT32_MAX : bottom)};
}

// A fresh Mask8 of the box's size held by ref; null without memory.
Bitmap* NewMask(BitmapRef& ref, const IntRect& box) {
  Bitmap* bits = ref.New();
  if (!bits || !bits->Create(static_cast<int>(box.Width()), static_cast<int>(box.Height()),
                             BitmapFormat::Mask8)) {
    return nullptr;
  }
  return bits;
}

bool IsUsableMask(const BitmapRef& mask) {
  return !mask.IsNull() && mask->GetFormat() == BitmapFormat::Mask8 && mask->GetBuffer();
}

}  // namespace

ClipRegion::ClipRegion(int width, int height)
    : box_{0, 0, width > 0 ? width : 0, height > 0 ? height : 0} {
  if (box_.IsEmpty()) box_ = IntRect{};
}

ClipRegion::ClipRegion(const ClipRegion& other)
    : kind_(other.kind_), box_(other.box_), mask_(other.mask_) {}

ClipRegion& ClipRegion::operator=(const ClipRegion& other) {
  kind_ = other.kind_;
  box_ = other.box_;
  mask_.Assign(other.mask_);
  return *this;
}

ClipRegion::~ClipRegion() = default;

int ClipRegion::GetCoverage(int x, int y) const {
  if (kind_ != MaskKind) return 255;
  return mask_->GetScanline(y - box_.top)[x - box_.left];
}

void ClipRegion::SetEmpty() {
  kind_ = RectKind;
  box_ = IntRect{};
  mask_.SetNull();
}

void ClipRegion::IntersectRect(const IntRect& rect) {
  if (kind_ == MaskKind) {
    // The own mask is the source of the crop: hold it while the region changes.
    const BitmapRef own(mask_);
    IntersectMaskRect(rect, box_, own);
    return;
  }
  box_.Intersect(rect);
  if (box_.IsEmpty()) SetEmpty();
}

void ClipRegion::IntersectMaskRect(const IntRect& rect, const IntRect& maskBox,
                                   const BitmapRef& mask) {
  // A placement that PlacedBox had to cut at the int32 limit no longer matches the mask's size and
  // so empties the clip.
  if (!IsUsableMask(mask) || mask->GetWidth() != maskBox.Width() ||
      mask->GetHeight() != maskBox.Height()) {
    SetEmpty();
    return;
  }
  IntRect box = rect;
  box.Intersect(maskBox);
  if (box.IsEmpty()) {
    SetEmpty();
    return;
  }
  if (box == maskBox) {
    kind_ = MaskKind;
    box_ = box;
    mask_.Assign(mask);
    return;
  }
  BitmapRef cropped;
  Bitmap* bits = NewMask(cropped, box);
  if (!bits) {
    SetEmpty();
    return;
  }
  const int dx = box.left - maskBox.left;
  for (int y = 0; y < bits->GetHeight(); ++y) {
    memcpy(bits->GetScanline(y), mask->GetScanline(box.top - maskBox.top + y) + dx,
           static_cast<size_t>(bits->GetWidth()));
  }
  // maskBox may be a reference to this region's own box_, as it is when IntersectRect calls, so
  // box_ must stay unchanged until the rows are copied.
  kind_ = MaskKind;
  box_ = box;
  mask_.Assign(cropped);
}

void ClipRegion::IntersectMask(int left, int top, const BitmapRef& mask) {
  if (!IsUsableMask(mask)) {
    SetEmpty();
    return;
  }
  const IntRect maskBox = PlacedBox(left, top, *mask.Get());
  if (kind_ != MaskKind) {
    const IntRect box = box_;
    IntersectMaskRect(box, maskBox, mask);
    return;
  }
  IntRect box = box_;
  box.Intersect(maskBox);
  if (box.IsEmpty()) {
    SetEmpty();
    return;
  }
  // The old mask stays held by the region until the product is complete.
  BitmapRef product;
  Bitmap* bits = NewMask(product, box);
  if (!bits) {
    SetEmpty();
    return;
  }
  for (int y = 0; y < bits->GetHeight(); ++y) {
    // Each mask is read relative to its own corner: with the old box at left 10 and the new mask
    // at left 20, the common box starts at column 10 of the old row and column 0 of the new one.
    const uint8_t* old = mask_->GetScanline(box.top - box_.top + y) + (box.left - box_.left);
    const uint8_t* add = mask->GetScanline(box.top - top + y) + (box.left - left);
    uint8_t* out = bits->GetScanline(y);
    // Full coverage leaves the other value as it is, while 128 and 128 give 16384 / 255 = 64.
    for (int x = 0; x < bits->GetWidth(); ++x) out[x] = static_cast<uint8_t>(old[x] * add[x] / 255);
  }
  box_ = box;
  mask_.Assign(product);
}

}  // namespace vz
