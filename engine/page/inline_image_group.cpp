/*
 * Owns one decoded bitmap and extends the group's box with each placement.
 */
#include "engine/page/inline_image_group.h"

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"

namespace vz {

InlineImageGroup::~InlineImageGroup() { Delete(bitmap_); }

void InlineImageGroup::SetBitmap(Bitmap* bitmap) {
  // Setting the bitmap already held must not delete it.
  if (bitmap == bitmap_) return;
  Delete(bitmap_);
  bitmap_ = bitmap;
}

bool AddPlacement(InlineImageGroup& group, const Matrix& matrix) {
  if (group.placements_.Add(matrix) < 0) return false;
  FloatRect box = matrix.GetUnitRect();
  // The size already counts the new matrix, so 1 means first.
  if (group.placements_.GetSize() > 1) box.Union(group.GetBBox());
  group.SetBBox(box);
  return true;
}

}  // namespace vz
