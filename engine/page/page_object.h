#ifndef VZ_ENGINE_PAGE_PAGE_OBJECT_H
#define VZ_ENGINE_PAGE_PAGE_OBJECT_H

// The base of the drawable things that content parsing puts into a content
// holder: text, paths, images, shadings, forms and groups of inline images.
// Objects are made with New and deleted with Delete through this base.

#include <cstdint>

#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"
#include "engine/page/content_mark.h"
#include "engine/page/graphic_states.h"

namespace vz {

enum class PageObjectKind : int32_t {
  Text = 1,
  Path = 2,
  Image = 3,
  Shading = 4,
  Form = 5,
  InlineImageGroup = 6,
};

// The five state handles current when the object was made come first; the
// marks are released before them when the object goes.
class PageObject : public GraphicStates {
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

  // The box mapped by matrix (when given), widened to whole units.
  IntRect GetTransformedBBox(const Matrix* matrix) const {
    FloatRect box = GetBBox();
    if (matrix) box.Transform(*matrix);
    return box.GetOuterRect();
  }

  // Takes the other's own data, states and box when it is of the same kind
  // (the marks stay); an object of another kind changes nothing.
  void CopyFrom(const PageObject& other) {
    if (other.kind_ != kind_) return;
    CopyData(other);
    CopyStates(other);
    SetBBox(other.GetBBox());
  }

  // Stored left, right, top, bottom (not the FloatRect order).
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;

  ContentMarkRef contentMark;

 protected:
  explicit PageObject(PageObjectKind kind) : kind_(kind) {}
  // The kind's own data from an object of the same kind; only text has any.
  virtual void CopyData(const PageObject& /*other*/) {}

 private:
  PageObjectKind kind_;
};

}  // namespace vz

#endif
