#ifndef VZ_ENGINE_CORE_CONTAINER_STRING_MAP_H
#define VZ_ENGINE_CORE_CONTAINER_STRING_MAP_H

// Chained hash map from byte strings (owned copies) to pointers; nodes come from
// blocks. Hash: h = h * 33 + byte over the key's bytes, bucket = h mod bucket
// count. It does not own its values.
//
// Iteration as with PtrMap: the entry just returned may be removed during the
// iteration; no other entry may be removed or added.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/container/block_chain.h"
#include "engine/core/container/hash_buckets.h"
#include "engine/core/container/position.h"

namespace vz {

class StringMap {
 public:
  explicit StringMap(int32_t nodesPerBlock = 10);
  ~StringMap() { RemoveAll(); }
  StringMap(const StringMap&) = delete;
  StringMap& operator=(const StringMap&) = delete;

  static uint32_t HashKey(ByteStringView key);

  int32_t GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  uint32_t GetBucketCount() const { return buckets_.GetCount(); }

  bool Lookup(ByteStringView key, void*& value) const;
  void* GetValue(ByteStringView key) const;
  // The value slot of key: the existing entry's, or a new entry's (a copy of
  // the key, value null). Null when storage cannot be had (map unchanged).
  void** SetAt(ByteStringView key);
  bool SetAt(ByteStringView key, void* value);
  bool RemoveKey(ByteStringView key);
  void RemoveAll();

  Position GetStartPosition() const;
  bool GetNextAssoc(Position& position, ByteString& key, void*& value) const;
  // The same without copying the key; the view lives as long as the entry.
  bool GetNextAssoc(Position& position, ByteStringView& key, void*& value) const;

  // As PtrMap::InitHashTable.
  bool InitHashTable(uint32_t bucketCount, bool allocateNow);

  struct Node {
    Node* next;
    uint32_t bucket;
    ByteString key;
    void* value;
  };

 private:
  uint32_t BucketOf(ByteStringView key) const { return HashKey(key) % buckets_.GetCount(); }
  Node* FindNode(ByteStringView key, uint32_t bucket) const;
  Node* Advance(Position& position) const;

  HashBuckets<Node> buckets_;
  int32_t count_ = 0;
  NodePool<Node> nodes_;
};

// A StringMap whose values are T*.
template <class T>
class TypedStringMap : public StringMap {
 public:
  explicit TypedStringMap(int32_t nodesPerBlock = 10) : StringMap(nodesPerBlock) {}
  bool Lookup(ByteStringView key, T*& value) const {
    void* raw = nullptr;
    bool found = StringMap::Lookup(key, raw);
    value = static_cast<T*>(raw);
    return found;
  }
  T* GetValue(ByteStringView key) const { return static_cast<T*>(StringMap::GetValue(key)); }
  bool SetAt(ByteStringView key, T* value) {
    return StringMap::SetAt(key, static_cast<void*>(value));
  }
  template <class K>
  bool GetNextAssoc(Position& position, K& key, T*& value) const {
    void* raw = nullptr;
    bool got = StringMap::GetNextAssoc(position, key, raw);
    value = static_cast<T*>(raw);
    return got;
  }
};

}  // namespace vz

#endif
