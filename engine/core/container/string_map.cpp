#include "engine/core/container/string_map.h"

#include <cstring>
#include <new>
#include <utility>

#include "engine/core/base/memory.h"

namespace vz {

StringMap::StringMap(int32_t nodesPerBlock)
    : nodesPerBlock_(nodesPerBlock > 0 ? nodesPerBlock : 10) {}

StringMap::~StringMap() { RemoveAll(); }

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
  if (!buckets_) return false;
  Node* node = FindNode(key, HashKey(key) % bucketCount_);
  if (!node) return false;
  value = node->value;
  return true;
}

void* StringMap::GetValue(ByteStringView key) const {
  void* value = nullptr;
  return Lookup(key, value) ? value : nullptr;
}

void** StringMap::SetAt(ByteStringView key) {
  uint32_t bucket = HashKey(key) % bucketCount_;
  if (buckets_) {
    if (Node* node = FindNode(key, bucket)) return &node->value;
  }
  // Everything that can fail comes before the map is touched.
  ByteString copy(key);
  if (copy.GetLength() != key.GetLength()) return nullptr;
  bool madeBuckets = false;
  if (!buckets_) {
    buckets_ = static_cast<Node**>(MemAllocArray(bucketCount_, sizeof(Node*)));
    if (!buckets_) return nullptr;
    std::memset(buckets_, 0, bucketCount_ * sizeof(Node*));
    madeBuckets = true;
  }
  if (!freeList_) {
    BlockChain* block =
        BlockChain::Create(blocks_, nodesPerBlock_, static_cast<int32_t>(sizeof(Node)));
    if (!block) {
      if (madeBuckets) {
        MemFree(buckets_);
        buckets_ = nullptr;
      }
      return nullptr;
    }
    // Free nodes are raw memory: only next is used until a key is placed.
    Node* nodes = static_cast<Node*>(block->Data());
    for (int32_t i = nodesPerBlock_ - 1; i >= 0; --i) {
      nodes[i].next = freeList_;
      freeList_ = &nodes[i];
    }
  }
  Node* node = freeList_;
  freeList_ = node->next;
  ::new (&node->key) ByteString(std::move(copy));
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
  if (!buckets_) return false;
  Node** link = &buckets_[HashKey(key) % bucketCount_];
  for (Node* node = *link; node; link = &node->next, node = node->next) {
    if (node->key != key) continue;
    *link = node->next;
    node->key.~ByteString();
    node->next = freeList_;
    freeList_ = node;
    if (--count_ == 0) RemoveAll();
    return true;
  }
  return false;
}

void StringMap::RemoveAll() {
  if (buckets_) {
    for (uint32_t i = 0; i < bucketCount_; ++i) {
      for (Node* node = buckets_[i]; node; node = node->next) node->key.~ByteString();
    }
  }
  MemFree(buckets_);
  buckets_ = nullptr;
  BlockChain::FreeChain(blocks_);
  blocks_ = nullptr;
  freeList_ = nullptr;
  count_ = 0;
}

bool StringMap::InitHashTable(uint32_t bucketCount, bool allocateNow) {
  if (bucketCount == 0) return false;
  RemoveAll();
  bucketCount_ = bucketCount;
  if (!allocateNow) return true;
  buckets_ = static_cast<Node**>(MemAllocArray(bucketCount, sizeof(Node*)));
  if (!buckets_) return false;
  std::memset(buckets_, 0, bucketCount * sizeof(Node*));
  return true;
}

Position StringMap::GetStartPosition() const { return count_ ? MapStartPosition() : nullptr; }

StringMap::Node* StringMap::Advance(Position& position) const {
  if (!position) return nullptr;
  Node* node = nullptr;
  if (position == MapStartPosition()) {
    if (buckets_) {
      for (uint32_t i = 0; i < bucketCount_ && !node; ++i) node = buckets_[i];
    }
    if (!node) {
      position = nullptr;
      return nullptr;
    }
  } else {
    node = static_cast<Node*>(position);
  }
  Node* next = node->next;
  for (uint32_t i = node->bucket + 1; !next && i < bucketCount_; ++i) next = buckets_[i];
  position = next;
  return node;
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
