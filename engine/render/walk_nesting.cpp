#include "engine/render/walk_nesting.h"

#include "engine/render/render_status.h"

namespace vz {

namespace {

struct WalkStack {
  const void* contents[kMaxRenderNesting];
  int32_t depth;
};

WalkStack g_walks;

}  // namespace

WalkNesting::WalkNesting(const void* content) {
  if (g_walks.depth >= kMaxRenderNesting) return;
  for (int32_t i = 0; i < g_walks.depth; ++i) {
    if (g_walks.contents[i] == content) return;
  }
  g_walks.contents[g_walks.depth++] = content;
  entered_ = true;
}

// Walks end in the reverse order of their start, also when an allocation
// failure unwinds them.
WalkNesting::~WalkNesting() {
  if (entered_) --g_walks.depth;
}

int32_t WalkNesting::GetDepth() { return g_walks.depth; }

}  // namespace vz
