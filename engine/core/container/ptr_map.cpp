#include "engine/core/container/ptr_map.h"

#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {

PtrMap::PtrMap(int32_t nodesPerBlock) : nodesPerBlock_(nodesPerBlock > 0 ? nodesPerBlock : 10) {}

PtrMap::~PtrMap() { RemoveAll(); }

PtrMap::Node* PtrMap::FindNode(uint32_t key, uint32_t bucket) const {
  for (Node* node = buckets_[bucket]; node; node = node->next) {
    if (node->key == key) return node;
  }
  return nullptr;
}

PtrMap::Node* PtrMap::NewNode() {
  if (!freeList_) {
    BlockChain* block =
        BlockChain::Create(blocks_, nodesPerBlock_, static_cast<int32_t>(sizeof(Node)));
    if (!block) return nullptr;
    Node* nodes = static_cast<Node*>(block->Data());
    // Pushed last first so that the block's first node is on top.
    for (int32_t i = nodesPerBlock_ - 1; i >= 0; --i) {
      nodes[i].next = freeList_;
      freeList_ = &nodes[i];
    }
  }
  Node* node = freeList_;
  freeList_ = node->next;
  return node;
}

bool PtrMap::Lookup(uint32_t key, void*& value) const {
  if (!buckets_) return false;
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
  if (!buckets_) {
    buckets_ = static_cast<Node**>(MemAllocArray(bucketCount_, sizeof(Node*)));
    if (!buckets_) return nullptr;
    std::memset(buckets_, 0, bucketCount_ * sizeof(Node*));
    madeBuckets = true;
  } else if (Node* node = FindNode(key, bucket)) {
    return &node->value;
  }
  Node* node = NewNode();
  if (!node) {
    if (madeBuckets) {
      MemFree(buckets_);
      buckets_ = nullptr;
    }
    return nullptr;
  }
  node->key = key;
  node->value = nullptr;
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
  if (!buckets_) return false;
  Node** link = &buckets_[BucketOf(key)];
  for (Node* node = *link; node; link = &node->next, node = node->next) {
    if (node->key != key) continue;
    *link = node->next;
    node->next = freeList_;
    freeList_ = node;
    if (--count_ == 0) RemoveAll();
    return true;
  }
  return false;
}

void PtrMap::RemoveAll() {
  MemFree(buckets_);
  buckets_ = nullptr;
  BlockChain::FreeChain(blocks_);
  blocks_ = nullptr;
  freeList_ = nullptr;
  count_ = 0;
}

bool PtrMap::InitHashTable(uint32_t bucketCount, bool allocateNow) {
  if (bucketCount == 0) return false;
  RemoveAll();
  bucketCount_ = bucketCount;
  if (!allocateNow) return true;
  buckets_ = static_cast<Node**>(MemAllocArray(bucketCount, sizeof(Node*)));
  if (!buckets_) return false;
  std::memset(buckets_, 0, bucketCount * sizeof(Node*));
  return true;
}

Position PtrMap::GetStartPosition() const { return count_ ? MapStartPosition() : nullptr; }

bool PtrMap::GetNextAssoc(Position& position, uint32_t& key, void*& value) const {
  if (!position) return false;
  Node* node = nullptr;
  if (position == MapStartPosition()) {
    if (buckets_) {
      for (uint32_t i = 0; i < bucketCount_ && !node; ++i) node = buckets_[i];
    }
    if (!node) {
      position = nullptr;
      return false;
    }
  } else {
    node = static_cast<Node*>(position);
  }
  key = node->key;
  value = node->value;
  Node* next = node->next;
  for (uint32_t i = BucketOf(node->key) + 1; !next && i < bucketCount_; ++i) next = buckets_[i];
  position = next;
  return true;
}

}  // namespace vz
