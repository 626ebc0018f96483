/*
 * Keeps size caches in a doubly linked list by last use and counts the bytes charged. Add and
 * Touch stamp a cache with the current drawing number, and ReleaseOverLimit frees from the oldest
 * end until it meets that stamp or usage fits.
 */
#include "engine/render/glyph_memory_budget.h"

#include "engine/render/glyph_size_cache.h"

namespace vz {

void GlyphMemoryBudget::Unlink(GlyphSizeCache* sizeCache) {
  if (sizeCache->newer_)
    sizeCache->newer_->older_ = sizeCache->older_;
  else
    newest_ = sizeCache->older_;
  if (sizeCache->older_)
    sizeCache->older_->newer_ = sizeCache->newer_;
  else
    oldest_ = sizeCache->newer_;
  sizeCache->newer_ = nullptr;
  sizeCache->older_ = nullptr;
}

void GlyphMemoryBudget::PushNewest(GlyphSizeCache* sizeCache) {
  sizeCache->older_ = newest_;
  sizeCache->newer_ = nullptr;
  if (newest_) newest_->newer_ = sizeCache;
  newest_ = sizeCache;
  if (!oldest_) oldest_ = sizeCache;
  sizeCache->lastDrawing_ = drawing_;
}

void GlyphMemoryBudget::Add(GlyphSizeCache* sizeCache) {
  PushNewest(sizeCache);
  Charge(sizeCache->GetBytes());
}

// Refunds what the size cache holds now, so bytes it gained after Add need to have been charged as
// they came.
void GlyphMemoryBudget::Remove(GlyphSizeCache* sizeCache) {
  Unlink(sizeCache);
  Refund(sizeCache->GetBytes());
}

void GlyphMemoryBudget::Touch(GlyphSizeCache* sizeCache) {
  if (newest_ != sizeCache) {
    Unlink(sizeCache);
    PushNewest(sizeCache);
  }
  sizeCache->lastDrawing_ = drawing_;
}

void GlyphMemoryBudget::Charge(size_t bytes) {
  used_ += bytes;
  if (used_ > peak_) peak_ = used_;
}

// Stops at zero, since a wrapped unsigned count would look far over the limit.
void GlyphMemoryBudget::Refund(size_t bytes) { used_ = bytes < used_ ? used_ - bytes : 0; }

// The owner's release has to end in Remove, which moves oldest_ on; otherwise the loop would
// revisit a freed cache.
void GlyphMemoryBudget::ReleaseOverLimit() {
  // The list is in order of use, so everything from the first size cache of
  // the current drawing onward belongs to it.
  while (used_ > limit_ && oldest_ && oldest_->lastDrawing_ != drawing_)
    oldest_->GetOwner()->ReleaseSizeCache(oldest_);
}

GlyphMemoryBudget* DefaultGlyphMemoryBudget() {
  static GlyphMemoryBudget budget;
  return &budget;
}

}  // namespace vz
