#ifndef VZ_ENGINE_PAGE_CMAP_CACHE_H
#define VZ_ENGINE_PAGE_CMAP_CACHE_H

// The cache of named CMaps that CID fonts share, and of the collections'
// CID-to-Unicode maps. Entries live as long as the cache.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/container/string_map.h"

namespace vz {

class CharCodeMap;
class CidToUnicodeMap;
struct PredefinedCMap;

class CMapCache {
 public:
  // Collections 0-5 (none to UCS).
  static constexpr int32_t kCharsetSlots = 6;

  CMapCache();
  ~CMapCache();
  CMapCache(const CMapCache&) = delete;
  CMapCache& operator=(const CMapCache&) = delete;

  // The map cached under name as requested (a leading '/' included), loaded
  // on first request and cached even when the name is unknown; null only when
  // memory runs out. The flag is kept for callers and not used.
  CharCodeMap* GetPredefinedCMap(const ByteString& name, bool flag = false);
  CidToUnicodeMap* GetCIDToUnicodeMap(int32_t charset);

  // Loads every cached map again, so that packs registered late reach maps
  // cached before.
  void ReloadAll();
  void Clear();

 private:
  StringMap maps_;
  CidToUnicodeMap* unicodeMaps_[kCharsetSlots] = {};
};

}  // namespace vz

#endif
