#ifndef VZ_ENGINE_RENDER_GLYPH_MEMORY_BUDGET_H
#define VZ_ENGINE_RENDER_GLYPH_MEMORY_BUDGET_H

// Bounds the memory of glyph caches. Every size cache of the caches that share
// a budget sits in one list, most recently used first; once the masks and
// outlines together pass the limit, the least recently used size caches are
// released whole.
//
// A drawing holds on to the masks it has loaded until it has composited them,
// so nothing used since the last BeginDrawing is released: masks stay valid
// until the next BeginDrawing on their budget.

#include <cstddef>
#include <cstdint>

namespace vz {

class GlyphSizeCache;

// Enough for the text of a few pages at reading sizes on a handheld.
constexpr size_t kDefaultGlyphMemoryLimit = 2 * 1024 * 1024;

class GlyphMemoryBudget {
 public:
  explicit GlyphMemoryBudget(size_t limit = kDefaultGlyphMemoryLimit) : limit_(limit) {}
  GlyphMemoryBudget(const GlyphMemoryBudget&) = delete;
  GlyphMemoryBudget& operator=(const GlyphMemoryBudget&) = delete;

  size_t GetLimit() const { return limit_; }
  // Takes effect at the next release check.
  void SetLimit(size_t limit) { limit_ = limit; }
  // Bytes of masks, outlines and their bookkeeping in the sharing caches.
  size_t GetUsed() const { return used_; }
  // The most bytes in use at any time since the last ResetPeak.
  size_t GetPeak() const { return peak_; }
  void ResetPeak() { peak_ = used_; }

  void BeginDrawing() { ++drawing_; }

  // Size caches enter the list when made and leave it when freed.
  void Add(GlyphSizeCache* sizeCache);
  void Remove(GlyphSizeCache* sizeCache);
  // Marks a size cache used by the current drawing.
  void Touch(GlyphSizeCache* sizeCache);

  void Charge(size_t bytes);
  void Refund(size_t bytes);

  // While over the limit, releases the least recently used size cache that the
  // current drawing has not used (through its owner).
  void ReleaseOverLimit();

 private:
  void Unlink(GlyphSizeCache* sizeCache);
  void PushNewest(GlyphSizeCache* sizeCache);

  size_t limit_;
  size_t used_ = 0;
  size_t peak_ = 0;
  uint32_t drawing_ = 1;
  GlyphSizeCache* newest_ = nullptr;
  GlyphSizeCache* oldest_ = nullptr;
};

// The budget every glyph cache shares unless it is given another.
GlyphMemoryBudget* DefaultGlyphMemoryBudget();

}  // namespace vz

#endif
