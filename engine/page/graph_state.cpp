/*
 * Manages the dash array, the one part of the line style on the heap. The count and the pointer
 * change together, so a count above 0 implies an array.
 */
#include "engine/page/graph_state.h"

#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {

GraphState::GraphState(const GraphState& other)
    : SharedBlock(other),
      lineCap(other.lineCap),
      dashPhase(other.dashPhase),
      lineJoin(other.lineJoin),
      miterLimit(other.miterLimit),
      lineWidth(other.lineWidth) {
  // Both dash members still have their initial null and 0 here, so SetDashCount has nothing to
  // free.
  if (SetDashCount(other.dashCount_) && dashCount_ > 0) {
    memcpy(dashArray_, other.dashArray_, sizeof(float) * static_cast<size_t>(dashCount_));
  }
}

GraphState::~GraphState() { MemFree(dashArray_); }

bool GraphState::SetDashCount(int32_t n) {
  MemFree(dashArray_);
  dashArray_ = nullptr;
  dashCount_ = 0;
  if (n <= 0) return true;
  dashArray_ = static_cast<float*>(MemAllocArray(static_cast<size_t>(n), sizeof(float)));
  if (!dashArray_) return false;
  memset(dashArray_, 0, sizeof(float) * static_cast<size_t>(n));
  dashCount_ = n;
  return true;
}

}  // namespace vz
