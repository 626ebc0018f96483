/*
 * Checks the growable arrays: how capacity grows, which units read as zero, how inserts and
 * removals shift units, and what happens when memory runs out. The tests run on the shared
 * allocation fixture, which lets them refuse memory at a chosen point and then compare size,
 * capacity and contents with the state before. Later steps in a test build on the array left by
 * earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "engine/core/container/basic_array.h"
#include "engine/core/container/byte_string_array.h"
#include "engine/core/container/ptr_array.h"
#include "engine/core/container/typed_array.h"
#include "tests/core/container/alloc_control.h"

namespace vz {
namespace {

using ArrayTest = AllocControlTest;

// Each case reaches from in one call and grows to to in a second, so capacity shows a single
// growth step. With no grow-by the step is size / 8, held between 4 and 1024: 100 / 8 = 12 gives
// 112, while 9000 / 8 = 1125 is cut to 1024.
TEST_F(ArrayTest, GrowthSteps) {
  struct Case {
    int32_t from, to, growBy, capacity;
  } cases[] = {
      {0, 3, 0, 3},            // first allocation is exact
      {3, 4, 0, 7},            // step at least 4
      {100, 101, 0, 112},      // an eighth of the size
      {9000, 9001, 0, 10024},  // at most 1024
      {50, 51, 1, 51},         // explicit grow-by
      {10, 40, 0, 40},         // a jump past the step gives exactly what is asked
  };
  for (const Case& c : cases) {
    BasicArray array(4);
    ASSERT_TRUE(array.SetSize(c.from, c.growBy));
    // No grow-by is passed here, so the one from the first call must persist: 50 to 51 gives 51,
    // where the default step of 6 would give 56.
    ASSERT_TRUE(array.SetSize(c.to));
    EXPECT_EQ(array.GetCapacity(), c.capacity) << c.from << " -> " << c.to;
    EXPECT_EQ(array.GetSize(), c.to);
  }
  BasicArray array(4);
  EXPECT_TRUE(array.SetSize(5));
  // Size zero releases the block instead of keeping the capacity, so data is null again.
  EXPECT_TRUE(array.SetSize(0));
  EXPECT_EQ(array.GetData(), nullptr);
  EXPECT_EQ(array.GetCapacity(), 0);
  EXPECT_FALSE(array.SetSize(-1));
}

TEST_F(ArrayTest, UnitsComingBackIntoUseAreZeroed) {
  TypedArray<uint32_t> array;
  ASSERT_TRUE(array.SetSize(8));
  for (int32_t i = 0; i < 8; ++i) array[i] = 0xDEADBEEF;
  ASSERT_TRUE(array.SetSize(2));
  ASSERT_TRUE(array.SetSize(8));  // inside the capacity
  EXPECT_EQ(array[1], 0xDEADBEEF);
  for (int32_t i = 2; i < 8; ++i) EXPECT_EQ(array[i], 0u) << i;
  // The default step would reach only 8 + 4 = 12, so the capacity becomes exactly 20.
  ASSERT_TRUE(array.SetSize(20));  // reallocation zeroes the new tail too
  for (int32_t i = 8; i < array.GetCapacity(); ++i) EXPECT_EQ(array.GetData()[i], 0u) << i;
}

// Follows one array through inserts and removals, comparing the full contents after the middle
// insert and its removal. Units 5 and 6 are the gap and unit 7 the inserted one, so five units
// become eight.
TEST_F(ArrayTest, InsertSpaceAndRemove) {
  TypedArray<int32_t> array;
  for (int32_t i = 0; i < 5; ++i) ASSERT_EQ(array.Add(i + 1), i);
  // Past the end: the array grows by the gap plus the new unit.
  int32_t* last = static_cast<int32_t*>(array.InsertSpaceAt(array.GetSize() + 2, 1));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(array.GetSize(), 8);
  EXPECT_EQ(last, &array[7]);
  EXPECT_EQ(array[5], 0);
  EXPECT_EQ(array[7], 0);
  // In the middle: later units move up, the new ones are zero.
  int32_t* gap = static_cast<int32_t*>(array.InsertSpaceAt(1, 2));
  ASSERT_EQ(gap, &array[1]);
  const int32_t afterInsert[] = {1, 0, 0, 2, 3, 4, 5, 0, 0, 0};
  ASSERT_EQ(array.GetSize(), 10);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(array[i], afterInsert[i]) << i;

  array.RemoveAt(1, 2);
  const int32_t afterRemove[] = {1, 2, 3, 4, 5, 0, 0, 0};
  ASSERT_EQ(array.GetSize(), 8);
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(array[i], afterRemove[i]) << i;
  array.RemoveAt(6, 100);  // cut to the end
  EXPECT_EQ(array.GetSize(), 6);
  // An index below zero or equal to the size is ignored, and the size stays 6.
  array.RemoveAt(-1, 1);
  array.RemoveAt(6, 1);
  EXPECT_EQ(array.GetSize(), 6);
  EXPECT_EQ(array.InsertSpaceAt(-1, 1), nullptr);
  EXPECT_EQ(array.InsertSpaceAt(0, -1), nullptr);
  // Two nines land at indices 0 and 1, so a search starting at index 2 misses them.
  EXPECT_TRUE(array.InsertAt(0, 9, 2));
  EXPECT_EQ(array.Find(9), 0);
  EXPECT_EQ(array.Find(9, 2), -1);
  EXPECT_EQ(array.GetAt(100), 0);
}

TEST_F(ArrayTest, FailedGrowthLeavesArrayUnchanged) {
  TypedArray<uint16_t> array;
  for (uint16_t i = 0; i < 5; ++i) ASSERT_GE(array.Add(i), 0);
  const int32_t capacity = array.GetCapacity();
  // Size equals capacity here, so one more unit already needs memory and the calls below must meet
  // the failure.
  ASSERT_EQ(capacity, 5);  // 1, then 1 + 4
  FailFromNow();
  EXPECT_FALSE(array.SetSize(capacity + 1));
  EXPECT_EQ(array.Add(7), -1);
  EXPECT_EQ(array.InsertSpaceAt(0, capacity), nullptr);
  EXPECT_FALSE(array.SetAtGrow(1000, 1));
  EXPECT_EQ(array.GetSize(), 5);
  EXPECT_EQ(array.GetCapacity(), capacity);
  for (uint16_t i = 0; i < 5; ++i) EXPECT_EQ(array[i], i);
  AllowAll();
  EXPECT_TRUE(array.SetAtGrow(1000, 1));
  EXPECT_EQ(array.GetSize(), 1001);

  // Sizes beyond what 32-bit byte counts can hold fail before any allocation.
  BasicArray huge(16);
  int before = Allocations();
  EXPECT_FALSE(huge.SetSize(INT32_MAX));
  // 268435455 units of 16 bytes make 4294967280 bytes, which is just below 2^32 but still above
  // INT32_MAX.
  EXPECT_FALSE(huge.SetSize(INT32_MAX / 8));
  EXPECT_EQ(Allocations(), before);
  EXPECT_EQ(huge.GetSize(), 0);
  ASSERT_TRUE(huge.SetSize(4));
  // Both inserts would push the new size past INT32_MAX: the first through the index, the second
  // by adding the count to the four units present.
  EXPECT_EQ(huge.InsertSpaceAt(INT32_MAX, 1), nullptr);
  EXPECT_EQ(huge.InsertSpaceAt(2, INT32_MAX), nullptr);
  EXPECT_EQ(huge.GetSize(), 4);
}

TEST_F(ArrayTest, PtrArray) {
  PtrArray array;
  int values[3];
  EXPECT_FALSE(array.SetAtGrow(-1, &values[0]));
  ASSERT_TRUE(array.SetAtGrow(2, &values[2]));
  EXPECT_EQ(array.GetSize(), 3);
  EXPECT_EQ(array.GetAt(0), nullptr);
  EXPECT_EQ(array.GetAt(2), &values[2]);
  EXPECT_EQ(array.GetAt(3), nullptr);
  EXPECT_TRUE(array.SetAt(0, &values[0]));
  EXPECT_FALSE(array.SetAt(3, &values[0]));
  // The insert shifts the null from index 1 to 2 and the last pointer from 2 to 3.
  EXPECT_TRUE(array.InsertAt(1, &values[1]));
  EXPECT_EQ(array.Find(&values[1]), 1);
  EXPECT_EQ(array.Find(&values[2]), 3);

  TypedPtrArray<int> typed;
  EXPECT_EQ(typed.Add(&values[1]), 0);
  EXPECT_EQ(typed[0], &values[1]);

  BasicArray a(sizeof(void*));
  ASSERT_TRUE(a.Append(array));
  // Appending an array to itself has to grow from 4 to 8 units, so the source units may move
  // during the call. Index 7 must then repeat index 3.
  ASSERT_TRUE(a.Append(a));
  EXPECT_EQ(a.GetSize(), 8);
  EXPECT_EQ(*static_cast<void**>(a.GetAt(7)), &values[2]);
  BasicArray other(3);
  // Unit sizes differ, so the append is refused even though the other array is empty.
  EXPECT_FALSE(a.Append(other));
}

TEST_F(ArrayTest, ByteStringArrayReleasesItsStrings) {
  ByteStringArray strings;
  for (int i = 0; i < 40; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "name %d", i);
    ASSERT_EQ(strings.Add(text), i);
  }
  EXPECT_EQ(strings.GetAt(39), "name 39");
  EXPECT_TRUE(strings.GetAt(40).IsEmpty());
  // Removing five strings from the front moves "name 5" to index 0.
  strings.RemoveAt(0, 5);
  EXPECT_EQ(strings.GetAt(0), "name 5");
  EXPECT_TRUE(strings.SetAt(0, "first"));
  EXPECT_EQ(strings.Find("first"), 0);
  EXPECT_EQ(strings.Find("name 5"), -1);
  // Shrinking releases; growing back gives empty strings (the leak check of the
  // sanitizer build catches a string that is dropped without release).
  ASSERT_TRUE(strings.SetSize(3));
  ASSERT_TRUE(strings.SetSize(10));
  EXPECT_TRUE(strings.GetAt(5).IsEmpty());
  // Index 0 holds "first" and index 1 "name 6", so the last string kept by the cut to three is
  // "name 7".
  EXPECT_EQ(strings.GetAt(2), "name 7");
  strings.RemoveAll();
  EXPECT_EQ(strings.GetSize(), 0);
  ASSERT_EQ(strings.Add("again"), 0);
}

}  // namespace
}  // namespace vz
