/*
 * Finds an entry by choosing a bucket from the key and walking that bucket's chain. The bucket
 * array appears with the first entry unless InitHashTable made it earlier, and goes again with the
 * last one, while the bucket count stays. Lookups and removals therefore check that the array
 * exists before indexing it.
 */
#include "engine/core/container/ptr_map.h"

namespace vz {

PtrMap::PtrMap(int32_t nodesPerBlock) : nodes_(nodesPerBlock > 0 ? nodesPerBlock : 10) {}

// The bucket array must be allocated, and bucket must be BucketOf(key): with 17 buckets, key 291
// gives 18 % 17 = 1.
PtrMap::Node* PtrMap::FindNode(uint32_t key, uint32_t bucket) const {
  for (Node* node = buckets_[bucket]; node; node = node->next) {
    if (node->key == key) return node;
  }
  return nullptr;
}

bool PtrMap::Lookup(uint32_t key, void*& value) const {
  if (!buckets_.IsAllocated()) return false;
  Node* node = FindNode(key, BucketOf(key));
  if (!node) return false;
  value = node->value;
  return true;
}

void* PtrMap::GetValue(uint32_t key) const {
  void* value = nullptr;
  return Lookup(key, value) ? value : nullptr;
}

void** PtrMap::SetAt(uint32_t key) {
  uint32_t bucket = BucketOf(key);
  bool madeBuckets = false;
  if (!buckets_.IsAllocated()) {
    if (!buckets_.Allocate()) return nullptr;
    madeBuckets = true;
  } else if (Node* node = FindNode(key, bucket)) {
    return &node->value;
  }
  Node* node = nodes_.NewNode();
  if (!node) {
    // Undoes only an array made by this call, leaving the map as it was.
    if (madeBuckets) buckets_.Free();
    return nullptr;
  }
  node->key = key;
  node->value = nullptr;
  // New entries go to the front of the chain; the search above has ruled out a duplicate key.
  node->next = buckets_[bucket];
  buckets_[bucket] = node;
  ++count_;
  return &node->value;
}

bool PtrMap::SetAt(uint32_t key, void* value) {
  void** slot = SetAt(key);
  if (!slot) return false;
  *slot = value;
  return true;
}

bool PtrMap::RemoveKey(uint32_t key) {
  if (!buckets_.IsAllocated()) return false;
  // Points at whichever pointer leads to the current node, so unlinking the head or a later node
  // is the same store.
  Node** link = &buckets_[BucketOf(key)];
  for (Node* node = *link; node; link = &node->next, node = node->next) {
    if (node->key != key) continue;
    *link = node->next;
    nodes_.FreeNode(node);
    if (--count_ == 0) RemoveAll();
    return true;
  }
  return false;
}

void PtrMap::RemoveAll() {
  buckets_.Free();
  nodes_.FreeAll();
  count_ = 0;
}

bool PtrMap::InitHashTable(uint32_t bucketCount, bool allocateNow) {
  if (bucketCount == 0) return false;
  // Must precede SetCount, because existing chains were placed by the old count and the old array
  // has its size.
  RemoveAll();
  buckets_.SetCount(bucketCount);
  return !allocateNow || buckets_.Allocate();
}

Position PtrMap::GetStartPosition() const { return count_ ? MapStartPosition() : nullptr; }

bool PtrMap::GetNextAssoc(Position& position, uint32_t& key, void*& value) const {
  Node* node = buckets_.Advance(position, [this](const Node* n) { return BucketOf(n->key); });
  if (!node) return false;
  key = node->key;
  value = node->value;
  return true;
}

}  // namespace vz
