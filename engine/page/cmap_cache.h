#ifndef VZ_ENGINE_PAGE_CMAP_CACHE_H
#define VZ_ENGINE_PAGE_CMAP_CACHE_H

// The cache of named CMaps that CID fonts share. It holds nothing yet: the CMap
// classes and the predefined packs come with the CID fonts.

namespace vz {

// A record of a predefined CMap pack (defined with the packs).
struct PredefinedCMap;

class CMapCache {
 public:
  CMapCache() = default;
  CMapCache(const CMapCache&) = delete;
  CMapCache& operator=(const CMapCache&) = delete;

  // Drops every loaded CMap, so that the next use loads it again.
  void ReloadAll() {}
};

}  // namespace vz

#endif
