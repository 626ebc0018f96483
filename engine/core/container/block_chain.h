#ifndef VZ_ENGINE_CORE_CONTAINER_BLOCK_CHAIN_H
#define VZ_ENGINE_CORE_CONTAINER_BLOCK_CHAIN_H

// Node storage of the maps and the list: blocks allocated one at a time, each
// linked to the previous one; the head is the newest block. Blocks are never
// freed one by one, only the whole chain at once; NodePool recycles the nodes
// in between.

#include <cstddef>
#include <cstdint>

namespace vz {

struct BlockChain {
  BlockChain* previous;

  // The node room that follows the link, suitably aligned for pointers.
  void* Data() { return reinterpret_cast<uint8_t*>(this) + HeaderSize(); }
  static constexpr size_t HeaderSize() {
    return (sizeof(BlockChain) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
  }

  // A new block with room for nodeCount nodes of nodeSize bytes, linked in
  // front of head (head is updated). Null (head unchanged) when the size is not
  // positive or too large, or the allocation fails.
  static BlockChain* Create(BlockChain*& head, int32_t nodeCount, int32_t nodeSize);
  // Frees every block of the chain.
  static void FreeChain(BlockChain* head);
};

// Nodes handed out from a chain of blocks through a free list. Node needs a
// `next` pointer, which links the free nodes; a free node is raw memory, only
// next is used until the owner fills it in.
template <class Node>
class NodePool {
 public:
  explicit NodePool(int32_t nodesPerBlock) : nodesPerBlock_(nodesPerBlock) {}
  ~NodePool() { FreeAll(); }
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  // A free node, or null when a new block cannot be had.
  Node* NewNode() {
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
  void FreeNode(Node* node) {
    node->next = freeList_;
    freeList_ = node;
  }
  // Frees every block: all nodes, handed out or not, are gone.
  void FreeAll() {
    BlockChain::FreeChain(blocks_);
    blocks_ = nullptr;
    freeList_ = nullptr;
  }

 private:
  Node* freeList_ = nullptr;
  BlockChain* blocks_ = nullptr;
  int32_t nodesPerBlock_;
};

}  // namespace vz

#endif
