#ifndef VZ_ENGINE_PAGE_SHADING_OBJECT_H
#define VZ_ENGINE_PAGE_SHADING_OBJECT_H

// A shading painted over the current clip by the sh operator.

#include "engine/core/geometry/matrix.h"
#include "engine/page/page_object.h"

namespace vz {

class ShadingPattern;

class ShadingObject : public PageObject {
 public:
  ShadingObject() : PageObject(PageObjectKind::Shading) {}

  // Borrowed from the document's pattern cache.
  ShadingPattern* shading = nullptr;
  // From shading space to the holder's space.
  Matrix matrix;
};

}  // namespace vz

#endif
