/*
 * Exercises three containers: a linked list of pointers, a binary search over raw elements, and a
 * keyed store of private data that releases its entries through callbacks. List contents are
 * checked by walking the list into a vector, and released data through a global log that the
 * callback appends to. The list test also makes allocation fail for a while and must allow it
 * again before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/container/binary_search.h"
#include "engine/core/container/private_data_list.h"
#include "engine/core/container/ptr_list.h"
#include "tests/core/container/alloc_control.h"

namespace vz {
namespace {

using ContainerTest = AllocControlTest;

std::vector<intptr_t> Contents(const PtrList& list) {
  std::vector<intptr_t> out;
  // GetNext returns the data at pos and then moves pos on, so pos turns null after the tail and
  // ends the loop.
  for (Position pos = list.GetHeadPosition(); pos;) {
    out.push_back(reinterpret_cast<intptr_t>(list.GetNext(pos)));
  }
  return out;
}

void* AsData(intptr_t n) { return reinterpret_cast<void*>(n); }

TEST_F(ContainerTest, PtrList) {
  PtrList list(4);
  EXPECT_EQ(list.GetHead(), nullptr);
  Position two = list.AddTail(AsData(2));
  list.AddTail(AsData(3));
  list.AddHead(AsData(1));
  EXPECT_EQ(Contents(list), (std::vector<intptr_t>{1, 2, 3}));
  list.RemoveAt(two);
  EXPECT_EQ(Contents(list), (std::vector<intptr_t>{1, 3}));
  EXPECT_EQ(list.GetTail(), AsData(3));
  Position pos = list.GetTailPosition();
  // GetPrev hands out the tail's data, 3, and steps pos back, so the GetAt below reads the node
  // before it, 1.
  EXPECT_EQ(list.GetPrev(pos), AsData(3));
  EXPECT_EQ(list.GetAt(pos), AsData(1));
  EXPECT_EQ(list.Find(AsData(3)), list.GetTailPosition());
  EXPECT_EQ(list.Find(AsData(2)), nullptr);

  // Several blocks, then removal of every node frees them; the list is reusable.
  for (intptr_t i = 4; i < 40; ++i) ASSERT_NE(list.AddTail(AsData(i)), nullptr);
  // Two nodes were left from above, and 4 to 39 adds 36 more.
  EXPECT_EQ(list.GetCount(), 38);
  while (!list.IsEmpty()) list.RemoveAt(list.GetHeadPosition());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);
  list.AddTail(AsData(7));
  EXPECT_EQ(Contents(list), (std::vector<intptr_t>{7}));

  FailFromNow();
  PtrList failing;
  // A failed allocation must show as a null position and leave the count at 0. These checks do not
  // end the test, so AllowAll is reached even when one fails.
  EXPECT_EQ(failing.AddTail(AsData(1)), nullptr);
  EXPECT_EQ(failing.GetCount(), 0);
  AllowAll();
}

int CompareInts(const void* key, const void* element) {
  int32_t k = *static_cast<const int32_t*>(key);
  int32_t e = *static_cast<const int32_t*>(element);
  // Comparing instead of subtracting keeps values that are far apart from overflowing.
  return k < e ? -1 : k > e ? 1 : 0;
}

TEST_F(ContainerTest, BinarySearchFindsEveryElement) {
  for (int32_t count = 0; count <= 12; ++count) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < count; ++i) values.push_back(i * 10);
    // Steps of 5 hit each element, the gaps and both ends. With count 2 the values are 0 and 10
    // and the keys run from -5 to 25; 20 is a multiple of 10 but lies past the end, so it must not
    // be found.
    for (int32_t key = -5; key <= count * 10 + 5; key += 5) {
      const void* found = BinarySearch(&key, values.data(), count, 4, CompareInts);
      bool present = key >= 0 && key % 10 == 0 && key < count * 10;
      if (present) {
        ASSERT_EQ(found, &values[key / 10]) << count << " " << key;
      } else {
        ASSERT_EQ(found, nullptr) << count << " " << key;
      }
    }
  }
  int32_t key = 1;
  int32_t one = 1;
  // The element equals the key here, so only the negative count can make the result null.
  EXPECT_EQ(BinarySearch(&key, &one, -1, 4, CompareInts), nullptr);
  EXPECT_EQ(BinarySearch(&key, nullptr, 1, 4, CompareInts), nullptr);
}

struct Freed {
  void* owner;
  void* key;
  void* data;
};
// Global because the callback is a plain function and captures nothing; a test has to clear it
// before use.
std::vector<Freed> g_freed;
void RecordFree(void* owner, void* key, void* data) { g_freed.push_back({owner, key, data}); }

TEST_F(ContainerTest, PrivateDataListClearsThroughCallbacks) {
  g_freed.clear();
  // Only the addresses matter in this test, as keys and data; the ints are never given values.
  int owner, k1, k2, k3, d1, d2, d3;
  {
    PrivateDataList list(&owner);
    ASSERT_TRUE(list.SetPrivateData(&k1, &d1, RecordFree));
    ASSERT_TRUE(list.SetPrivateData(&k2, &d2, nullptr));   // no callback: not called
    ASSERT_TRUE(list.SetPrivateData(&k3, nullptr, RecordFree));  // no data: not called
    EXPECT_EQ(list.GetPrivateData(&k2), &d2);
    ASSERT_TRUE(list.SetPrivateData(&k1, &d3, RecordFree));  // replacing frees the old data
    ASSERT_EQ(g_freed.size(), 1u);
    EXPECT_EQ(g_freed[0].data, &d1);
    // Of the three entries only k1 has both data and a callback, so the log grows from 1 to 2.
    list.Clear();
    ASSERT_EQ(g_freed.size(), 2u);
    EXPECT_EQ(g_freed[1].owner, &owner);
    EXPECT_EQ(g_freed[1].key, &k1);
    EXPECT_EQ(g_freed[1].data, &d3);
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_TRUE(list.SetPrivateData(&k2, &d2, RecordFree));
  }  // the destructor clears too
  ASSERT_EQ(g_freed.size(), 3u);
  EXPECT_EQ(g_freed[2].data, &d2);
  PrivateDataList empty;  // the common case: nothing to clear
  empty.Clear();
}

}  // namespace
}  // namespace vz
