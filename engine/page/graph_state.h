#ifndef VZ_ENGINE_PAGE_GRAPH_STATE_H
#define VZ_ENGINE_PAGE_GRAPH_STATE_H

// The line style piece of the graphics state: cap, dash, join, miter limit and
// width, shared copy-on-write through GraphStateRef.

#include <cstdint>

#include "engine/page/shared_ref.h"

namespace vz {

enum LineCap : int32_t {
  kLineCapButt = 0,
  kLineCapRound = 1,
  kLineCapSquare = 2,
};

enum LineJoin : int32_t {
  kLineJoinMiter = 0,
  kLineJoinRound = 1,
  kLineJoinBevel = 2,
};

class GraphState : public SharedBlock {
 public:
  GraphState() = default;
  // Duplicates the dash array (no dash when it cannot be had).
  GraphState(const GraphState& other);
  GraphState& operator=(const GraphState&) = delete;
  ~GraphState();

  // Drops the dash array and makes one of n entries, all 0 (none for n <= 0).
  // False, with no dash, when it cannot be had.
  bool SetDashCount(int32_t n);
  int32_t GetDashCount() const { return dashCount_; }
  const float* GetDashArray() const { return dashArray_; }
  float* GetDashArray() { return dashArray_; }

  int32_t lineCap = kLineCapButt;
  float dashPhase = 0;
  int32_t lineJoin = kLineJoinMiter;
  float miterLimit = 10;
  float lineWidth = 1;

 private:
  int32_t dashCount_ = 0;
  float* dashArray_ = nullptr;
};

using GraphStateRef = SharedRef<GraphState>;

}  // namespace vz

#endif
