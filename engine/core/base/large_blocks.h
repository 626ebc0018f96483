#ifndef VZ_ENGINE_CORE_BASE_LARGE_BLOCKS_H
#define VZ_ENGINE_CORE_BASE_LARGE_BLOCKS_H

// Large blocks for the default heap allocator (engine/core/base/memory.cpp).
//
// Large blocks are mostly decoded streams and images, written once from start
// to end. Taken from the C heap, a fresh one costs the kernel a page fault per
// 4 KiB as it is first written: for a 50 MB inflated stream that is a quarter
// of the decoding time. Where the system offers it (64-bit Linux, outside the
// sanitizer builds, which must see every block), a large block is mapped on
// its own at a 2 MiB boundary and marked for huge pages, which makes that one
// fault per 2 MiB, and it grows by moving its pages, never by copying them.
// The last block freed (up to 64 MiB) is kept for the next request, so that
// one large stream after another reuses the same pages.
// Elsewhere LargeBlockAlloc gives null and the C heap serves every size.
//
// Blocks are told apart by address: a large block starts on a 2 MiB boundary
// and is listed here; anything else belongs to the C heap.

#include <cstddef>

namespace vz {

// Requests of this size and more are offered to LargeBlockAlloc.
constexpr size_t kLargeBlockSize = size_t{4} << 20;

// A block of size bytes (at least kLargeBlockSize), or null when large blocks
// are not available or the mapping cannot be had.
void* LargeBlockAlloc(size_t size);
// True for a block LargeBlockAlloc or LargeBlockRealloc gave and that is not
// freed yet.
bool IsLargeBlock(const void* block);
// The block resized to size bytes (any size; the first bytes kept), or null
// with the block left as it was.
void* LargeBlockRealloc(void* block, size_t size);
// The usable size of a large block.
size_t LargeBlockSize(const void* block);
void LargeBlockFree(void* block);

}  // namespace vz

#endif
