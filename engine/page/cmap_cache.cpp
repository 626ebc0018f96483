/*
 * Keeps one CharCodeMap per requested name and one CidToUnicodeMap per collection, each made on
 * first request and owned here. StringMap holds plain void pointers, so the casts and the deletes
 * are this class's work. ReloadAll refills the maps in place, so pointers handed out earlier stay
 * valid; Clear ends them all.
 */
#include "engine/page/cmap_cache.h"

#include "engine/core/base/memory.h"
#include "engine/page/char_code_map.h"
#include "engine/page/cid_to_unicode_map.h"

namespace vz {

namespace {

ByteStringView WithoutSlash(ByteStringView name) {
  if (name.GetLength() > 0 && name[0] == '/') return ByteStringView(name.data() + 1, name.GetLength() - 1);
  return name;
}

}  // namespace

CMapCache::CMapCache() : maps_(10) {}

CMapCache::~CMapCache() { Clear(); }

CharCodeMap* CMapCache::GetPredefinedCMap(const ByteString& name, bool /*flag*/) {
  void* value = nullptr;
  if (maps_.Lookup(name, value)) return static_cast<CharCodeMap*>(value);
  CharCodeMap* map = New<CharCodeMap>();
  if (!map) return nullptr;
  // Only the load drops the slash; the key keeps it, so "/H" and "H" become two entries.
  map->LoadPredefined(WithoutSlash(name));
  if (!maps_.SetAt(name, map)) {
    // An uncached map would have no owner.
    Delete(map);
    return nullptr;
  }
  return map;
}

CidToUnicodeMap* CMapCache::GetCIDToUnicodeMap(int32_t charset) {
  if (charset < 0 || charset >= kCharsetSlots) return nullptr;
  if (!unicodeMaps_[charset]) {
    CidToUnicodeMap* map = New<CidToUnicodeMap>();
    if (!map) return nullptr;
    map->Load(static_cast<CIDCharset>(charset));
    unicodeMaps_[charset] = map;
  }
  return unicodeMaps_[charset];
}

void CMapCache::ReloadAll() {
  Position position = maps_.GetStartPosition();
  while (position) {
    ByteString key;
    void* value = nullptr;
    maps_.GetNextAssoc(position, key, value);
    static_cast<CharCodeMap*>(value)->LoadPredefined(WithoutSlash(key));
  }
  for (CidToUnicodeMap* map : unicodeMaps_)
    if (map) map->Load(map->GetCharset());
}

void CMapCache::Clear() {
  Position position = maps_.GetStartPosition();
  while (position) {
    ByteString key;
    void* value = nullptr;
    maps_.GetNextAssoc(position, key, value);
    Delete(static_cast<CharCodeMap*>(value));
  }
  maps_.RemoveAll();
  for (CidToUnicodeMap*& map : unicodeMaps_) {
    Delete(map);
    // A null slot lets the destructor run Clear again and a later request load afresh.
    map = nullptr;
  }
}

}  // namespace vz
