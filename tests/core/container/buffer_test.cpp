/*
 * Checks the byte buffer, the integer pair table and the bit reader. Buffer tests follow capacity,
 * contents and block ownership through edits, refused allocations and hand-overs. The bit reader
 * is checked twice, first against values worked out by hand and then against a plain bit-by-bit
 * loop over random data. The shared fixture supplies the allocation count and the switch that
 * makes growth fail.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/container/binary_buffer.h"
#include "engine/core/container/bit_reader.h"
#include "engine/core/container/pair_table.h"
#include "tests/core/container/alloc_control.h"

namespace vz {
namespace {

using BufferTest = AllocControlTest;

// Growth allocates the needed length plus the grow step as slack, so three bytes give 3 + 128 =
// 131.
TEST_F(BufferTest, GrowthAndCopy) {
  BinaryBuffer buffer;
  EXPECT_EQ(buffer.GetGrowStep(), 128);
  ASSERT_TRUE(buffer.AppendBlock("abc", 3));
  EXPECT_EQ(buffer.GetCapacity(), 3 + 128);
  // Reserve also replaces the grow step. The sum below is the missing 197 bytes plus the 3 in use
  // plus the new step of 64, which is 264, and Clear keeps that block.
  ASSERT_TRUE(buffer.Reserve(200, 64));
  EXPECT_EQ(buffer.GetGrowStep(), 64);
  EXPECT_EQ(buffer.GetCapacity(), 200 - 3 + 3 + 64);
  buffer.Clear();
  EXPECT_EQ(buffer.GetCapacity(), 264);

  BinaryBuffer copy;
  ASSERT_TRUE(copy.Reserve(200));
  EXPECT_EQ(copy.GetCapacity(), 200 + 128);
  std::vector<uint8_t> bytes(500);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(copy.CopyData(bytes.data(), 300));
  EXPECT_EQ(copy.GetCapacity(), 328);  // 300 fit without growth
  ASSERT_TRUE(copy.CopyData(bytes.data(), 500));
  EXPECT_GE(copy.GetCapacity(), 500);
  EXPECT_EQ(copy.GetLength(), 500);
  EXPECT_EQ(std::memcmp(copy.GetBuffer(), bytes.data(), 500), 0);
  // Copying zero bytes from null is valid and empties the buffer.
  ASSERT_TRUE(copy.CopyData(nullptr, 0));
  EXPECT_EQ(copy.GetLength(), 0);

  // A null source appends zeros.
  BinaryBuffer zeros;
  ASSERT_TRUE(zeros.AppendByte(1));
  ASSERT_TRUE(zeros.AppendBlock(nullptr, 4));
  ASSERT_EQ(zeros.GetLength(), 5);
  const uint8_t want[] = {1, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(zeros.GetBuffer(), want, 5), 0);
  EXPECT_EQ(zeros.GetByteString().GetLength(), 5);

  // The insert makes 1, x, y and four zeros, seven bytes in total. Delete takes an index and a
  // count, so it drops the zero at index 3 and leaves six.
  ASSERT_TRUE(zeros.InsertBlock(1, "xy", 2));
  zeros.Delete(3, 1);
  const uint8_t edited[] = {1, 'x', 'y', 0, 0, 0};
  ASSERT_EQ(zeros.GetLength(), 6);
  EXPECT_EQ(std::memcmp(zeros.GetBuffer(), edited, 6), 0);
}

TEST_F(BufferTest, FailedGrowthKeepsContents) {
  BinaryBuffer buffer;
  ASSERT_TRUE(buffer.AppendBlock("hello", 5));
  const int32_t capacity = buffer.GetCapacity();
  FailFromNow();
  // The capacity is 5 + 128 = 133, so adding 133 bytes to the five present cannot fit. CopyData
  // replaces the contents, so it needs one byte more than the capacity before it has to grow.
  EXPECT_FALSE(buffer.AppendBlock(nullptr, capacity));
  EXPECT_FALSE(buffer.CopyData(nullptr, capacity + 1));
  EXPECT_FALSE(buffer.Reserve(capacity + 1));
  EXPECT_TRUE(buffer.AppendByte('!'));  // fits without growth
  AllowAll();
  EXPECT_EQ(buffer.GetByteString(), "hello!");
  EXPECT_EQ(buffer.GetCapacity(), capacity);
  // Sizes past 32 bits fail before allocating.
  int before = Allocations();
  // The length is now 6, and adding INT32_MAX to it would overflow a signed 32-bit length. A
  // negative count is refused as well.
  EXPECT_FALSE(buffer.AppendBlock(nullptr, INT32_MAX));
  EXPECT_FALSE(buffer.AppendBlock("x", -1));
  EXPECT_EQ(Allocations(), before);
  EXPECT_EQ(buffer.GetLength(), 6);
}

TEST_F(BufferTest, DataChangesHands) {
  BinaryBuffer a;
  ASSERT_TRUE(a.AppendBlock("abcdef", 6));
  BinaryBuffer b;
  ASSERT_TRUE(b.AppendBlock("zz", 2));
  // The old "zz" is replaced, not extended, and the source ends up empty with a null buffer.
  b.TakeOver(a);
  EXPECT_EQ(a.GetBuffer(), nullptr);
  EXPECT_EQ(a.GetLength(), 0);
  EXPECT_EQ(b.GetByteString(), "abcdef");
  ASSERT_TRUE(b.AppendBlock("g", 1));  // the adopted block is usable
  EXPECT_EQ(b.GetByteString(), "abcdefg");

  // The pointer has to be read first: after DetachBuffer the buffer reports null, and nothing else
  // in the test refers to the block.
  uint8_t* raw = b.GetBuffer();
  b.DetachBuffer();
  EXPECT_EQ(b.GetBuffer(), nullptr);
  BinaryBuffer c;
  c.AttachData(raw, 7);
  // The capacity comes from the length passed in, even if the block was allocated larger.
  EXPECT_EQ(c.GetCapacity(), 7);
  EXPECT_EQ(c.GetByteString(), "abcdefg");
}

// Pairs stay in insertion order and duplicate keys are kept. Iteration positions count from 1,
// with 0 meaning there is nothing to visit, so an empty table starts at 0.
TEST_F(BufferTest, PairTable) {
  PairTable table;
  int32_t value = 0;
  EXPECT_FALSE(table.Lookup(5, value));
  EXPECT_EQ(table.GetStartPosition(), 0);
  ASSERT_TRUE(table.Add(5, 50));
  ASSERT_TRUE(table.Add(5, 60));
  ASSERT_TRUE(table.Add(-1, 70));
  EXPECT_TRUE(table.Lookup(5, value));
  EXPECT_EQ(value, 50);  // the first pair wins
  int32_t position = table.GetStartPosition();
  EXPECT_EQ(position, 1);
  std::vector<std::pair<int32_t, int32_t>> pairs;
  int32_t key;
  while (table.GetNextAssoc(position, key, value)) pairs.emplace_back(key, value);
  EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{5, 50}, {5, 60}, {-1, 70}}));
  EXPECT_EQ(position, 0);
  // A position beyond the three stored pairs ends the iteration and is reset to 0.
  position = 9;
  EXPECT_FALSE(table.GetNextAssoc(position, key, value));
  EXPECT_EQ(position, 0);
}

// An exact-size heap copy, so that the sanitizer sees any read past the end.
struct Bytes {
  explicit Bytes(std::vector<uint8_t> v) : data(v) {}
  std::vector<uint8_t> data;
};

// Bits are read from the highest down. 0xB6 is 101 10 110, giving 5, 2 and 6, and 0x5A is 0101
// 1010, giving 5 and 10. The last step lies past the end and yields 0, but still moves the
// position to 17.
TEST_F(BufferTest, BitReaderSequence) {
  std::vector<uint8_t> data = {0xB6, 0x5A};
  BitReader bits(data.data(), 2);
  EXPECT_EQ(bits.GetBitSize(), 16u);
  const struct {
    uint32_t n, want;
  } steps[] = {{3, 5}, {2, 2}, {3, 6}, {4, 5}, {4, 10}, {1, 0}};
  for (const auto& step : steps) EXPECT_EQ(bits.GetBits(step.n), step.want) << step.n;
  EXPECT_EQ(bits.GetPos(), 17u);  // the position advances past the end
  EXPECT_TRUE(bits.IsEOF());
  EXPECT_EQ(bits.GetBits(32), 0u);

  // A read across the end gives the remaining bits, then zeros.
  bits.Init(data.data(), 2);
  bits.SkipBits(12);
  // Four bits, 1010, are left after skipping 12. They stay in the high half of the result and
  // zeros fill the low half: 0xA0.
  EXPECT_EQ(bits.GetBits(8), 0xA0u);
  bits.SetPos(4);
  bits.ByteAlign();
  EXPECT_EQ(bits.GetPos(), 8u);
  bits.ByteAlign();
  EXPECT_EQ(bits.GetPos(), 8u);
  EXPECT_EQ(bits.GetBits(0), 0u);
  EXPECT_EQ(bits.GetBits(40), 0x5A000000u);  // cut to 32 bits
  // The position moves by the 32 bits delivered, from 8 to 40, not by the 40 requested.
  EXPECT_EQ(bits.GetPos(), 40u);

  // A null source counts as empty whatever size is passed.
  BitReader none(nullptr, 100);
  EXPECT_EQ(none.GetBitSize(), 0u);
  EXPECT_EQ(none.GetBits(17), 0u);
  // Wrapping would put the position at 28, where a reader over real data could start returning old
  // bits again.
  none.SetPos(UINT32_MAX - 3);
  none.GetBits(32);
  EXPECT_EQ(none.GetPos(), UINT32_MAX);  // saturates instead of wrapping to 0
}

TEST_F(BufferTest, BitReaderMatchesBitByBitReference) {
  // The fixed seed repeats the same data and read lengths on each run, so a failure can be
  // reproduced.
  std::mt19937 random(1234);
  for (int round = 0; round < 50; ++round) {
    std::vector<uint8_t> data(1 + random() % 9);
    for (uint8_t& b : data) b = static_cast<uint8_t>(random());
    const uint32_t bitSize = static_cast<uint32_t>(data.size() * 8);
    BitReader bits(data.data(), static_cast<uint32_t>(data.size()));
    uint32_t pos = 0;
    // Running 40 bits beyond the data covers reads that straddle the end and reads wholly past it.
    // A length of 0 is possible and must leave the position alone.
    while (pos < bitSize + 40) {
      uint32_t n = random() % 33;
      uint64_t want = 0;
      for (uint32_t i = 0; i < n; ++i) {
        uint32_t p = pos + i;
        // Bit 10, for example, is in byte 1 at shift 7 - 2 = 5.
        uint32_t bit = p < bitSize ? (data[p / 8] >> (7 - p % 8)) & 1 : 0;
        want = (want << 1) | bit;
      }
      ASSERT_EQ(bits.GetBits(n), static_cast<uint32_t>(want)) << "pos " << pos << " n " << n;
      pos += n;
      ASSERT_EQ(bits.GetPos(), pos);
    }
  }
}

}  // namespace
}  // namespace vz
