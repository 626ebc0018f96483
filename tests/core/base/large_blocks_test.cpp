#include "engine/core/base/large_blocks.h"

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/base/memory.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vz {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

// A byte pattern that differs from page to page, so that a moved or copied
// page in the wrong place shows.
uint8_t PatternAt(size_t offset) { return static_cast<uint8_t>(offset * 7 + offset / 4096); }

void Fill(uint8_t* block, size_t size) {
  for (size_t i = 0; i < size; i += 997) block[i] = PatternAt(i);
  block[size - 1] = PatternAt(size - 1);
}

::testing::AssertionResult Holds(const uint8_t* block, size_t size) {
  for (size_t i = 0; i < size; i += 997) {
    if (block[i] != PatternAt(i)) return ::testing::AssertionFailure() << "byte " << i;
  }
  return ::testing::AssertionSuccess();
}

// Through the default heap allocator, whichever kind of block it hands out:
// every resize keeps the bytes both sizes hold, across the large-block
// threshold both ways.
TEST(LargeBlocksTest, ResizesKeepTheBytes) {
  const size_t steps[] = {5 * kMiB, 9 * kMiB, 40 * kMiB, 6 * kMiB, 4 * kMiB - 1, 1000, 12 * kMiB};
  for (size_t first : {size_t{64}, 6 * kMiB}) {
    SCOPED_TRACE(first);
    uint8_t* block = static_cast<uint8_t*>(MemAlloc(first));
    ASSERT_NE(block, nullptr);
    Fill(block, first);
    size_t kept = first;
    for (size_t size : steps) {
      SCOPED_TRACE(size);
      block = static_cast<uint8_t*>(MemRealloc(block, size, 0));
      ASSERT_NE(block, nullptr);
      const size_t common = kept < size ? kept : size;
      EXPECT_TRUE(Holds(block, common));
      Fill(block, size);
      kept = size;
    }
    MemFree(block);
  }
}

TEST(LargeBlocksTest, OnlyLargeRequestsGetLargeBlocks) {
  void* small = MemAlloc(kLargeBlockSize - 1);
  void* large = MemAlloc(kLargeBlockSize);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_FALSE(IsLargeBlock(small));
  EXPECT_FALSE(IsLargeBlock(nullptr));
  if (IsLargeBlock(large)) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % (2 * kMiB), 0u);
    EXPECT_GE(LargeBlockSize(large), kLargeBlockSize);
  }
  MemFree(small);
  MemFree(large);
  EXPECT_FALSE(IsLargeBlock(large));  // forgotten once freed
  // No address space holds this: null, not a crash.
  EXPECT_EQ(LargeBlockAlloc(SIZE_MAX - 4096), nullptr);
}

#if defined(__linux__)
// A block whose next pages are taken moves to a new place and keeps its
// bytes, and the place it left is free again.
TEST(LargeBlocksTest, GrowthPastATakenNeighbourMoves) {
  const size_t size = 8 * kMiB;
  uint8_t* block = static_cast<uint8_t*>(LargeBlockAlloc(size));
  if (!block) GTEST_SKIP() << "no large blocks on this system";
  Fill(block, size);
  void* neighbour = mmap(block + size, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (neighbour != block + size) {
    if (neighbour != MAP_FAILED) munmap(neighbour, 4096);
    LargeBlockFree(block);
    GTEST_SKIP() << "the pages after the block are not free";
  }
  uint8_t* grown = static_cast<uint8_t*>(LargeBlockRealloc(block, 3 * size));
  ASSERT_NE(grown, nullptr);
  EXPECT_NE(grown, block);
  EXPECT_TRUE(IsLargeBlock(grown));
  EXPECT_FALSE(IsLargeBlock(block));
  EXPECT_TRUE(Holds(grown, size));
  Fill(grown, 3 * size);
  LargeBlockFree(grown);
  munmap(neighbour, 4096);
}
#endif

}  // namespace
}  // namespace vz
