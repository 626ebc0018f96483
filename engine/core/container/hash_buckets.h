#ifndef VZ_ENGINE_CORE_CONTAINER_HASH_BUCKETS_H
#define VZ_ENGINE_CORE_CONTAINER_HASH_BUCKETS_H

// The bucket array of PtrMap and StringMap: the heads of the chains, allocated
// with the first entry (or by InitHashTable), and the walk over all chains.
// Node needs a `next` pointer that links one chain.

#include <cstdint>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/container/position.h"

namespace vz {

template <class Node>
class HashBuckets {
 public:
  HashBuckets() = default;
  ~HashBuckets() { Free(); }
  HashBuckets(const HashBuckets&) = delete;
  HashBuckets& operator=(const HashBuckets&) = delete;

  uint32_t GetCount() const { return count_; }
  // Takes effect at the next Allocate.
  void SetCount(uint32_t count) { count_ = count; }
  bool IsAllocated() const { return heads_ != nullptr; }
  Node*& operator[](uint32_t bucket) const { return heads_[bucket]; }

  // Zeroed heads for the bucket count; false when memory cannot be had.
  bool Allocate() {
    heads_ = static_cast<Node**>(MemAllocArray(count_, sizeof(Node*)));
    if (!heads_) return false;
    std::memset(heads_, 0, count_ * sizeof(Node*));
    return true;
  }
  void Free() {
    MemFree(heads_);
    heads_ = nullptr;
  }

  // One step of an iteration: the node at position (MapStartPosition(): the
  // first node) with position moved on to the next node (null after the last);
  // null, with position null, when there is none. bucketOf(node) tells the
  // bucket a node is chained in.
  template <class BucketOf>
  Node* Advance(Position& position, BucketOf bucketOf) const {
    if (!position) return nullptr;
    Node* node = position == MapStartPosition() ? FirstFrom(0) : static_cast<Node*>(position);
    if (!node) {
      position = nullptr;
      return nullptr;
    }
    position = node->next ? node->next : FirstFrom(bucketOf(node) + 1);
    return node;
  }

 private:
  // The head of the first non-empty chain at bucket `from` or after, or null.
  Node* FirstFrom(uint32_t from) const {
    if (!heads_) return nullptr;
    for (uint32_t i = from; i < count_; ++i) {
      if (heads_[i]) return heads_[i];
    }
    return nullptr;
  }

  Node** heads_ = nullptr;
  uint32_t count_ = 17;
};

}  // namespace vz

#endif
