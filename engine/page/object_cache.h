#ifndef VZ_ENGINE_PAGE_OBJECT_CACHE_H
#define VZ_ENGINE_PAGE_OBJECT_CACHE_H

// A map from object addresses to the resources made from them. PtrMap keys
// are 32 bits, narrower than an address here, so each bucket entry heads a
// short chain of full-address entries. The cache does not own its values: its
// owner walks them with ForEach before it goes.

#include <cstdint>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/container/ptr_map.h"

namespace vz {

class ObjectCache {
 public:
  ObjectCache() : map_(10) {}
  ~ObjectCache() { Clear(); }
  ObjectCache(const ObjectCache&) = delete;
  ObjectCache& operator=(const ObjectCache&) = delete;

  void* Find(const void* key) const {
    for (Entry* entry = Head(key); entry; entry = entry->next)
      if (entry->key == key) return entry->value;
    return nullptr;
  }
  // False (cache unchanged) without memory.
  bool Add(const void* key, void* value) {
    // Held by a scope: a failed allocation in the map may unwind.
    OwnedNew<Entry> owned(New<Entry>());
    if (!owned) return false;
    void** slot = map_.SetAt(KeyBits(key));
    if (!slot) return false;
    Entry* entry = owned.Release();
    entry->key = key;
    entry->value = value;
    entry->next = static_cast<Entry*>(*slot);
    *slot = entry;
    ++count_;
    return true;
  }
  int32_t GetCount() const { return count_; }

  // Calls visit(value) for every entry, then forgets them all.
  template <class Visit>
  void ReleaseAll(Visit visit) {
    Position position = map_.GetStartPosition();
    uint32_t bits = 0;
    void* head = nullptr;
    while (map_.GetNextAssoc(position, bits, head)) {
      for (Entry* entry = static_cast<Entry*>(head); entry; entry = entry->next) visit(entry->value);
    }
    Clear();
  }

 private:
  struct Entry {
    const void* key = nullptr;
    void* value = nullptr;
    Entry* next = nullptr;
  };

  static uint32_t KeyBits(const void* key) {
    const uint64_t bits = reinterpret_cast<uintptr_t>(key);
    return static_cast<uint32_t>(bits ^ (bits >> 32));
  }
  Entry* Head(const void* key) const { return static_cast<Entry*>(map_.GetValue(KeyBits(key))); }
  void Clear() {
    Position position = map_.GetStartPosition();
    uint32_t bits = 0;
    void* head = nullptr;
    while (map_.GetNextAssoc(position, bits, head)) {
      for (Entry* entry = static_cast<Entry*>(head); entry;) {
        Entry* next = entry->next;
        Delete(entry);
        entry = next;
      }
    }
    map_.RemoveAll();
    count_ = 0;
  }

  PtrMap map_;
  int32_t count_ = 0;
};

}  // namespace vz

#endif
