#ifndef VZ_ENGINE_CORE_CONTAINER_PTR_MAP_H
#define VZ_ENGINE_CORE_CONTAINER_PTR_MAP_H

// Chained hash map from 32-bit keys (object numbers, pointers' low bits) to
// pointers; nodes come from blocks. Bucket = (key >> 4) mod bucket count. It
// does not own its values.
//
// Iteration: start with MapStartPosition() (or GetStartPosition()) and call
// GetNextAssoc until it returns false. The entry just returned may be removed
// during the iteration; no other entry may be removed or added.

#include <cstdint>

#include "engine/core/container/block_chain.h"
#include "engine/core/container/hash_buckets.h"
#include "engine/core/container/position.h"

namespace vz {

class PtrMap {
 public:
  explicit PtrMap(int32_t nodesPerBlock = 10);
  ~PtrMap() { RemoveAll(); }
  PtrMap(const PtrMap&) = delete;
  PtrMap& operator=(const PtrMap&) = delete;

  int32_t GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  uint32_t GetBucketCount() const { return buckets_.GetCount(); }

  bool Lookup(uint32_t key, void*& value) const;
  // The value, or null when the key is missing.
  void* GetValue(uint32_t key) const;
  // The value slot of key: the existing entry's, or a new entry's (value null).
  // Null when storage for a new entry cannot be had (the map is unchanged).
  void** SetAt(uint32_t key);
  // Stores value under key; false (map unchanged) when storage cannot be had.
  bool SetAt(uint32_t key, void* value);
  bool RemoveKey(uint32_t key);
  void RemoveAll();

  // MapStartPosition() when the map has entries, else null.
  Position GetStartPosition() const;
  // Returns the entry at position and moves position on (null after the last);
  // false, with position null, when there is nothing to return.
  bool GetNextAssoc(Position& position, uint32_t& key, void*& value) const;

  // Frees the bucket array, allocates a zeroed one of bucketCount entries when
  // allocateNow, and keeps bucketCount for later. Meant for an empty map; an
  // existing map's entries are dropped first. False when allocateNow and the
  // allocation fails (the map is then empty, bucket count set), or when
  // bucketCount is 0.
  bool InitHashTable(uint32_t bucketCount, bool allocateNow);

  struct Node {
    Node* next;
    uint32_t key;
    void* value;
  };

 private:
  uint32_t BucketOf(uint32_t key) const { return (key >> 4) % buckets_.GetCount(); }
  Node* FindNode(uint32_t key, uint32_t bucket) const;

  HashBuckets<Node> buckets_;
  int32_t count_ = 0;
  NodePool<Node> nodes_;
};

// A PtrMap whose values are T*.
template <class T>
class TypedPtrMap : public PtrMap {
 public:
  explicit TypedPtrMap(int32_t nodesPerBlock = 10) : PtrMap(nodesPerBlock) {}
  bool Lookup(uint32_t key, T*& value) const {
    void* raw = nullptr;
    bool found = PtrMap::Lookup(key, raw);
    value = static_cast<T*>(raw);
    return found;
  }
  T* GetValue(uint32_t key) const { return static_cast<T*>(PtrMap::GetValue(key)); }
  bool SetAt(uint32_t key, T* value) { return PtrMap::SetAt(key, static_cast<void*>(value)); }
  bool GetNextAssoc(Position& position, uint32_t& key, T*& value) const {
    void* raw = nullptr;
    bool got = PtrMap::GetNextAssoc(position, key, raw);
    value = static_cast<T*>(raw);
    return got;
  }
};

}  // namespace vz

#endif
