#ifndef VZ_ENGINE_RENDER_WALK_NESTING_H
#define VZ_ENGINE_RENDER_WALK_NESTING_H

// The walks of content under way, innermost last. Walks nest through forms,
// pattern cells, soft-mask groups and Type 3 glyphs, some of which start a
// render of their own, so the record is kept for the whole program (all
// rendering runs on one thread). Content may draw itself (a form, pattern or
// glyph that uses itself, a soft mask whose group is masked by it): such a
// walk, and any walk deeper than kMaxRenderNesting, is refused and draws
// nothing.

#include <cstdint>

namespace vz {

class WalkNesting {
 public:
  // content identifies what is walked (its content dictionary).
  explicit WalkNesting(const void* content);
  ~WalkNesting();
  WalkNesting(const WalkNesting&) = delete;
  WalkNesting& operator=(const WalkNesting&) = delete;

  bool Entered() const { return entered_; }
  // How many walks are under way.
  static int32_t GetDepth();

 private:
  bool entered_ = false;
};

}  // namespace vz

#endif
