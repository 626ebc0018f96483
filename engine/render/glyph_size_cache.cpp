/*
 * Holds rendered masks by glyph value and keeps a running byte count, which starts at the cache's
 * own bookkeeping and grows with each stored entry.
 */
#include "engine/render/glyph_size_cache.h"

#include "engine/core/base/memory.h"
#include "engine/render/glyph_bitmap.h"

namespace vz {
namespace {

constexpr uint32_t kSizeCacheBuckets = 253;

}  // namespace

// The bucket array is counted here, before Init makes it, so Init adds nothing to the total.
GlyphSizeCache::GlyphSizeCache(GlyphSizeCacheOwner* owner, ByteStringView key)
    : owner_(owner),
      key_(key),
      masks_(10),
      bytes_(sizeof(GlyphSizeCache) + kSizeCacheBuckets * sizeof(void*) + key.GetLength()) {}

GlyphSizeCache::~GlyphSizeCache() {
  Position position = masks_.GetStartPosition();
  uint32_t glyph = 0;
  GlyphBitmap* mask = nullptr;
  while (masks_.GetNextAssoc(position, glyph, mask)) Delete(mask);
}

bool GlyphSizeCache::Init() { return masks_.InitHashTable(kSizeCacheBuckets, true); }

bool GlyphSizeCache::Lookup(uint32_t glyph, GlyphBitmap*& mask) const {
  return masks_.Lookup(glyph, mask);
}

bool GlyphSizeCache::Store(uint32_t glyph, GlyphBitmap* mask, size_t& added) {
  added = 0;
  // Insertion comes first: if it fails, the byte count is unchanged and the caller still owns the
  // mask.
  if (!masks_.SetAt(glyph, mask)) return false;
  added = MaskBytes(mask) + sizeof(PtrMap::Node);
  bytes_ += added;
  return true;
}

// A null mask counts 0, so its entry costs only the map node; pitch 8 and height 10 give 84 bytes
// plus the object.
size_t GlyphSizeCache::MaskBytes(const GlyphBitmap* mask) {
  if (!mask) return 0;
  return sizeof(GlyphBitmap) + static_cast<size_t>(mask->GetPitch()) *
                                   static_cast<size_t>(mask->GetHeight()) + 4;
}

}  // namespace vz
