/*
 * Allocates each block as one piece, link header first and node room after it, and frees a chain
 * from newest to oldest.
 */
#include "engine/core/container/block_chain.h"

#include <climits>

#include "engine/core/base/memory.h"

namespace vz {

BlockChain* BlockChain::Create(BlockChain*& head, int32_t nodeCount, int32_t nodeSize) {
  if (nodeCount <= 0 || nodeSize <= 0) return nullptr;
  // Computed in 64 bits, since nodeCount * nodeSize could overflow int32_t before the limit check.
  int64_t bytes = static_cast<int64_t>(HeaderSize()) + static_cast<int64_t>(nodeCount) * nodeSize;
  if (bytes > INT32_MAX) return nullptr;
  BlockChain* block = static_cast<BlockChain*>(MemAlloc(static_cast<size_t>(bytes)));
  if (!block) return nullptr;
  block->previous = head;
  head = block;
  return block;
}

void BlockChain::FreeChain(BlockChain* head) {
  while (head) {
    // Must be read before MemFree releases the block that holds the link.
    BlockChain* previous = head->previous;
    MemFree(head);
    head = previous;
  }
}

}  // namespace vz
