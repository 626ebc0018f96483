#ifndef VZ_ENGINE_CORE_CONTAINER_BLOCK_CHAIN_H
#define VZ_ENGINE_CORE_CONTAINER_BLOCK_CHAIN_H

// Node storage of the maps and the list: blocks allocated one at a time, each
// linked to the previous one; the head is the newest block. Nodes are never
// freed one by one, only the whole chain at once.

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

}  // namespace vz

#endif
