// Strings and buffers grown a little at a time to 10 MB: under an allocator
// that always moves a block it reallocates (as a handheld's may), the bytes
// allocated must stay a small multiple of the final size, not grow with its
// square (growth by half each time allocates about three times the final
// capacity in all; a fixed step, thousands of times the final size).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/base/byte_string.h"
#include "engine/core/base/memory.h"
#include "engine/core/base/wide_string.h"
#include "engine/core/container/binary_buffer.h"

namespace vz {
namespace {

// Every block carries its size in front, so that a reallocation can move it.
struct MovingHeap {
  static inline uint64_t allocated = 0;
  static constexpr size_t kHeader = 16;

  static void* Alloc(size_t size, SystemAllocator*) {
    allocated += size;
    uint8_t* block = static_cast<uint8_t*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof(size));
    return block + kHeader;
  }
  static void* Realloc(void* pointer, size_t size, SystemAllocator* self) {
    void* moved = Alloc(size, self);
    if (moved && pointer) {
      size_t old = 0;
      std::memcpy(&old, static_cast<uint8_t*>(pointer) - kHeader, sizeof(old));
      std::memcpy(moved, pointer, old < size ? old : size);
      Free(pointer, self);
    }
    return moved;
  }
  static void Free(void* pointer, SystemAllocator*) {
    if (pointer) std::free(static_cast<uint8_t*>(pointer) - kHeader);
  }
};

class GrowthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MovingHeap::allocated = 0;
    manager_ = CreateMemoryManager(&allocator_);
    SetMemoryManager(manager_);
  }
  void TearDown() override {
    SetMemoryManager(nullptr);
    DestroyMemoryManager(manager_);
  }
  static uint64_t Allocated() { return MovingHeap::allocated; }

 private:
  SystemAllocator allocator_ = {MovingHeap::Alloc, MovingHeap::Realloc, MovingHeap::Free};
  MemoryManager* manager_ = nullptr;
};

constexpr int32_t kTenMegabytes = 10 * 1000 * 1000;

TEST_F(GrowthTest, ByteStringAppendedByteByByte) {
  ByteString text;
  for (int32_t i = 0; i < kTenMegabytes; ++i) text += static_cast<char>('a' + i % 26);
  ASSERT_EQ(text.GetLength(), kTenMegabytes);
  EXPECT_EQ(text[kTenMegabytes - 1], 'a' + (kTenMegabytes - 1) % 26);
  EXPECT_EQ(text.c_str()[kTenMegabytes], '\0');
  EXPECT_LT(Allocated(), 6ull * kTenMegabytes);
}

TEST_F(GrowthTest, WideStringAppendedUnitByUnit) {
  WideString text;
  const int32_t units = kTenMegabytes / 2;
  for (int32_t i = 0; i < units; ++i) text += static_cast<char16_t>(0x4E00 + i % 512);
  ASSERT_EQ(text.GetLength(), units);
  EXPECT_EQ(text.GetAt(units - 1), 0x4E00 + (units - 1) % 512);
  EXPECT_LT(Allocated(), 6ull * kTenMegabytes);
}

TEST_F(GrowthTest, BinaryBufferAppendedByteByByteAndInSmallBlocks) {
  BinaryBuffer bytes;
  for (int32_t i = 0; i < kTenMegabytes / 2; ++i) ASSERT_TRUE(bytes.AppendByte(static_cast<uint8_t>(i)));
  const uint8_t block[7] = {1, 2, 3, 4, 5, 6, 7};
  while (bytes.GetSize() + 7 <= kTenMegabytes) ASSERT_TRUE(bytes.AppendBlock(block, 7));
  EXPECT_EQ(bytes.GetBuffer()[12345], static_cast<uint8_t>(12345));
  EXPECT_EQ(bytes.GetBuffer()[bytes.GetSize() - 1], 7);
  EXPECT_LT(Allocated(), 6ull * kTenMegabytes);
}

}  // namespace
}  // namespace vz
