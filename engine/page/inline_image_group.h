#ifndef VZ_ENGINE_PAGE_INLINE_IMAGE_GROUP_H
#define VZ_ENGINE_PAGE_INLINE_IMAGE_GROUP_H

// An inline image decoded once, and every place where the same image was
// drawn in a row: one matrix per placement, each mapping the unit square onto
// one copy.

#include <cstdint>

#include "engine/core/container/typed_array.h"
#include "engine/core/geometry/matrix.h"
#include "engine/page/page_object.h"

namespace vz {

class Bitmap;

class InlineImageGroup : public PageObject {
 public:
  InlineImageGroup() : PageObject(PageObjectKind::InlineImageGroup) {}
  // Deletes the bitmap.
  ~InlineImageGroup() override;

  // Takes the bitmap over (null: the image could not be decoded and draws
  // nothing).
  void SetBitmap(Bitmap* bitmap);
  Bitmap* GetBitmap() const { return bitmap_; }

  int32_t CountPlacements() const { return placements_.GetSize(); }
  const Matrix& GetPlacement(int32_t index) const { return placements_[index]; }

 private:
  friend bool AddPlacement(InlineImageGroup& group, const Matrix& matrix);
  Bitmap* bitmap_ = nullptr;
  TypedArray<Matrix> placements_;
};

// Appends the placement; the box becomes the mapped unit square for the first
// and grows to hold it for every further one. False without memory.
bool AddPlacement(InlineImageGroup& group, const Matrix& matrix);

}  // namespace vz

#endif
