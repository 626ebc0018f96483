#ifndef VZ_ENGINE_PAGE_PAGE_OBJECT_H
#define VZ_ENGINE_PAGE_PAGE_OBJECT_H

// The base of the drawable things that content parsing puts into a content
// holder: text, paths, images, shadings, forms and groups of inline images.
// Objects are made with New and deleted with Delete through this base.

#include <cstdint>

#include "engine/core/geometry/rect.h"

namespace vz {

enum class PageObjectKind : int32_t {
  Text = 1,
  Path = 2,
  Image = 3,
  Shading = 4,
  Form = 5,
  InlineImageGroup = 6,
};

class PageObject {
 public:
  virtual ~PageObject() = default;
  PageObject(const PageObject&) = delete;
  PageObject& operator=(const PageObject&) = delete;

  PageObjectKind GetKind() const { return kind_; }

  // The bounding box in the holder's space, as a FloatRect (left, right,
  // bottom, top).
  FloatRect GetBBox() const { return FloatRect{left, right, bottom, top}; }
  void SetBBox(const FloatRect& box) {
    left = box.left;
    right = box.right;
    top = box.top;
    bottom = box.bottom;
  }

  // Stored left, right, top, bottom (not the FloatRect order).
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;

 protected:
  explicit PageObject(PageObjectKind kind) : kind_(kind) {}

 private:
  PageObjectKind kind_;
};

}  // namespace vz

#endif
