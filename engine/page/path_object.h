#ifndef VZ_ENGINE_PAGE_PATH_OBJECT_H
#define VZ_ENGINE_PAGE_PATH_OBJECT_H

// A painted path: its points in the object's own space, how it is filled and
// whether it is stroked, and the matrix that puts it into the holder's space.

#include <cstdint>

#include "engine/core/geometry/matrix.h"
#include "engine/page/page_object.h"
#include "engine/page/path_data.h"

namespace vz {

enum PathFillMode : int32_t {
  kPathNoFill = 0,
  kPathFillEvenOdd = 1,
  kPathFillWinding = 2,
};

class PathObject : public PageObject {
 public:
  PathObject() : PageObject(PageObjectKind::Path) {}

  // The box of the path (stroked with the object's line width when stroked)
  // mapped by the matrix.
  void CalcBoundingBox();

  PathRef path;
  int32_t fillMode = kPathNoFill;
  bool stroke = false;
  // From the path's space to the holder's space.
  Matrix matrix;
};

}  // namespace vz

#endif
