/*
 * Computes a path object's box, using line width 1 and miter limit 10 without a graphics state.
 */
#include "engine/page/path_object.h"

namespace vz {

void PathObject::CalcBoundingBox() {
  if (path.IsNull()) {
    SetBBox(FloatRect{});
    return;
  }
  const GraphState* line = graphState.Get();
  const float width = line ? line->lineWidth : 1.0f;
  const float miter = line ? line->miterLimit : 10.0f;
  SetBBox(CalcPathObjectBox(*path.Get(), stroke, width, miter, &matrix));
}

}  // namespace vz
