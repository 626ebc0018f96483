#include "engine/render/clip_region.h"

#include "engine/core/base/memory.h"

namespace vz {

Bitmap* BitmapRef::New() {
  Release();
  block_ = vz::New<Counted>();
  return Get();
}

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

ClipRegion::ClipRegion(int width, int height) : box_{0, 0, width, height} {}

ClipRegion::ClipRegion(const ClipRegion& other)
    : kind_(other.kind_), box_(other.box_), mask_(other.mask_) {}

ClipRegion& ClipRegion::operator=(const ClipRegion& other) {
  kind_ = other.kind_;
  box_ = other.box_;
  mask_.Assign(other.mask_);
  return *this;
}

ClipRegion::~ClipRegion() = default;

}  // namespace vz
