#ifndef VZ_ENGINE_RENDER_GLYPH_SIZE_CACHE_H
#define VZ_ENGINE_RENDER_GLYPH_SIZE_CACHE_H

// The masks of one glyph cache for one transform, width and anti-alias mode,
// by glyph value. A null entry remembers a glyph that could not be rendered.

#include <cstddef>
#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/container/ptr_map.h"

namespace vz {

class GlyphBitmap;
class GlyphSizeCache;

// What holds size caches: the budget hands one back to it to be freed.
class GlyphSizeCacheOwner {
 public:
  virtual void ReleaseSizeCache(GlyphSizeCache* sizeCache) = 0;

 protected:
  GlyphSizeCacheOwner() = default;
  ~GlyphSizeCacheOwner() = default;
};

class GlyphSizeCache {
 public:
  GlyphSizeCache(GlyphSizeCacheOwner* owner, ByteStringView key);
  // Deletes the masks.
  ~GlyphSizeCache();
  GlyphSizeCache(const GlyphSizeCache&) = delete;
  GlyphSizeCache& operator=(const GlyphSizeCache&) = delete;

  // Makes the hash table at its full size; false without memory.
  bool Init();

  GlyphSizeCacheOwner* GetOwner() const { return owner_; }
  const ByteString& GetKey() const { return key_; }
  // This cache's bytes, its own bookkeeping included.
  size_t GetBytes() const { return bytes_; }

  // True when the glyph has an entry; mask receives it (null included).
  bool Lookup(uint32_t glyph, GlyphBitmap*& mask) const;
  // Takes the mask over (null is stored too); false, nothing taken, without
  // memory. The bytes added go to added.
  bool Store(uint32_t glyph, GlyphBitmap* mask, size_t& added);

  // Memory of one mask as this cache counts it.
  static size_t MaskBytes(const GlyphBitmap* mask);

 private:
  friend class GlyphMemoryBudget;

  GlyphSizeCacheOwner* owner_;
  ByteString key_;
  TypedPtrMap<GlyphBitmap> masks_;
  size_t bytes_;
  // The budget's recency list.
  GlyphSizeCache* newer_ = nullptr;
  GlyphSizeCache* older_ = nullptr;
  uint32_t lastDrawing_ = 0;
};

}  // namespace vz

#endif
