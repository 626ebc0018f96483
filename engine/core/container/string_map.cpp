/*
 * Hashes a byte string to a bucket and walks that bucket's linked nodes to find, add or remove an
 * entry. The bucket array is allocated by the first insertion unless InitHashTable did so earlier,
 * so lookup and removal test for it before indexing. Node memory comes from a pool, while the key
 * strings inside are constructed and destroyed by hand here. Removing the last entry releases the
 * buckets and the pool as well.
 */
#include "engine/core/container/string_map.h"

#include <new>
#include <utility>

namespace vz {

StringMap::StringMap(int32_t nodesPerBlock) : nodes_(nodesPerBlock > 0 ? nodesPerBlock : 10) {}

// Overflow simply wraps modulo 2^32. For the key "ab" the steps give 97, then 97 * 33 + 98 = 3299.
uint32_t StringMap::HashKey(ByteStringView key) {
  uint32_t h = 0;
  const uint8_t* bytes = key.raw();
  for (int32_t i = 0; i < key.GetLength(); ++i) h = h * 33 + bytes[i];
  return h;
}

StringMap::Node* StringMap::FindNode(ByteStringView key, uint32_t bucket) const {
  for (Node* node = buckets_[bucket]; node; node = node->next) {
    if (node->key == key) return node;
  }
  return nullptr;
}

bool StringMap::Lookup(ByteStringView key, void*& value) const {
  if (!buckets_.IsAllocated()) return false;
  Node* node = FindNode(key, BucketOf(key));
  if (!node) return false;
  value = node->value;
  return true;
}

void* StringMap::GetValue(ByteStringView key) const {
  void* value = nullptr;
  return Lookup(key, value) ? value : nullptr;
}

void** StringMap::SetAt(ByteStringView key) {
  uint32_t bucket = BucketOf(key);
  if (buckets_.IsAllocated()) {
    if (Node* node = FindNode(key, bucket)) return &node->value;
  }
  // Everything that can fail comes before the map is touched.
  ByteString copy(key);
  // A length mismatch is how a failed copy of the key shows.
  if (copy.GetLength() != key.GetLength()) return nullptr;
  bool madeBuckets = false;
  if (!buckets_.IsAllocated()) {
    if (!buckets_.Allocate()) return nullptr;
    madeBuckets = true;
  }
  Node* node = nodes_.NewNode();
  if (!node) {
    if (madeBuckets) buckets_.Free();
    return nullptr;
  }
  ::new (&node->key) ByteString(std::move(copy));
  // Kept so that Advance can tell the node's bucket without hashing the key again.
  node->bucket = bucket;
  node->value = nullptr;
  node->next = buckets_[bucket];
  buckets_[bucket] = node;
  ++count_;
  return &node->value;
}

bool StringMap::SetAt(ByteStringView key, void* value) {
  void** slot = SetAt(key);
  if (!slot) return false;
  *slot = value;
  return true;
}

bool StringMap::RemoveKey(ByteStringView key) {
  if (!buckets_.IsAllocated()) return false;
  Node** link = &buckets_[BucketOf(key)];
  // link trails node and addresses the pointer that leads to it, either the bucket head or the
  // previous node's next, so unlinking the first node needs no special case.
  for (Node* node = *link; node; link = &node->next, node = node->next) {
    if (node->key != key) continue;
    *link = node->next;
    node->key.~ByteString();
    nodes_.FreeNode(node);
    if (--count_ == 0) RemoveAll();
    return true;
  }
  return false;
}

void StringMap::RemoveAll() {
  if (buckets_.IsAllocated()) {
    for (uint32_t i = 0; i < buckets_.GetCount(); ++i) {
      // Reading node->next after the destructor call works because only the key is destroyed; the
      // node's memory stays until FreeAll.
      for (Node* node = buckets_[i]; node; node = node->next) node->key.~ByteString();
    }
  }
  buckets_.Free();
  nodes_.FreeAll();
  count_ = 0;
}

bool StringMap::InitHashTable(uint32_t bucketCount, bool allocateNow) {
  if (bucketCount == 0) return false;
  // Stored bucket numbers depend on the old count, so the entries are dropped before it changes. A
  // count of 0 was refused above, as BucketOf divides by it.
  RemoveAll();
  buckets_.SetCount(bucketCount);
  return !allocateNow || buckets_.Allocate();
}

Position StringMap::GetStartPosition() const { return count_ ? MapStartPosition() : nullptr; }

StringMap::Node* StringMap::Advance(Position& position) const {
  return buckets_.Advance(position, [](const Node* node) { return node->bucket; });
}

bool StringMap::GetNextAssoc(Position& position, ByteString& key, void*& value) const {
  Node* node = Advance(position);
  if (!node) return false;
  key = node->key;
  value = node->value;
  return true;
}

bool StringMap::GetNextAssoc(Position& position, ByteStringView& key, void*& value) const {
  Node* node = Advance(position);
  if (!node) return false;
  key = node->key.AsView();
  value = node->value;
  return true;
}

}  // namespace vz
