/*
 * Checks the hash maps keyed by 32-bit integers and by byte strings. Insertions, lookups and
 * removals are compared with hand-computed bucket orders or with standard library containers
 * holding the same entries. Iteration passes a position by reference that each call advances, and
 * several tests remove the current entry while walking. Others make allocation fail, by null or by
 * exception, and check that the maps keep their entries and still accept new ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/container/ptr_map.h"
#include "engine/core/container/string_map.h"
#include "tests/core/container/alloc_control.h"

namespace vz {
namespace {

using MapTest = AllocControlTest;

// Turns a small number into a pointer that serves as a recognisable value; the tests compare it
// and do not dereference it.
void* AsValue(uintptr_t n) { return reinterpret_cast<void*>(n); }

// Returns the keys in the map's own iteration order, so callers can check bucket placement as well
// as contents.
std::vector<uint32_t> KeysInOrder(const PtrMap& map) {
  std::vector<uint32_t> keys;
  uint32_t key;
  void* value;
  for (Position pos = map.GetStartPosition(); map.GetNextAssoc(pos, key, value);) {
    keys.push_back(key);
  }
  return keys;
}

TEST_F(MapTest, PtrMapBucketsAndOrder) {
  PtrMap map;
  EXPECT_EQ(map.GetBucketCount(), 17u);
  // (0x120 >> 4) = 18, 18 mod 17 = 1: both keys share bucket 1, newest first.
  ASSERT_TRUE(map.SetAt(0x10, AsValue(1)));
  ASSERT_TRUE(map.SetAt(0x120, AsValue(2)));
  ASSERT_TRUE(map.SetAt(0x20, AsValue(3)));  // bucket 2
  ASSERT_TRUE(map.SetAt(0x05, AsValue(4)));  // bucket 0
  EXPECT_EQ(KeysInOrder(map), (std::vector<uint32_t>{0x05, 0x120, 0x10, 0x20}));

  // The one-argument form returns the address of the value, so writing through it changes the
  // entry without another lookup. For a key already present the count stays at 4.
  void** slot = map.SetAt(0x10);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(*slot, AsValue(1));  // an existing entry's slot
  *slot = AsValue(9);
  EXPECT_EQ(map.GetValue(0x10), AsValue(9));
  EXPECT_EQ(map.GetCount(), 4);
  void* value = nullptr;
  EXPECT_FALSE(map.Lookup(0x30, value));
  EXPECT_FALSE(map.RemoveKey(0x30));
  EXPECT_TRUE(map.RemoveKey(0x120));
  EXPECT_FALSE(map.Lookup(0x120, value));
  EXPECT_EQ(KeysInOrder(map), (std::vector<uint32_t>{0x05, 0x10, 0x20}));

  // An empty map ends the iteration at once, also from the raw start position.
  PtrMap empty;
  // GetStartPosition returns null for an empty map. This raw start value is not null, so
  // GetNextAssoc itself has to notice that there are no entries and clear the position.
  Position pos = MapStartPosition();
  uint32_t key;
  EXPECT_FALSE(empty.GetNextAssoc(pos, key, value));
  EXPECT_EQ(pos, nullptr);
  EXPECT_FALSE(empty.Lookup(1, value));
  EXPECT_FALSE(empty.RemoveKey(1));
}

TEST_F(MapTest, PtrMapManyKeysWithRemovalDuringIteration) {
  PtrMap map;
  ASSERT_TRUE(map.InitHashTable(1013, true));
  std::set<uint32_t> keys;
  for (uint32_t i = 0; i < 3000; ++i) {
    // The multiplier is odd, so multiplying modulo 2^32 maps different i to different keys and the
    // count of 3000 below is exact. Key 0 is among them and must work like any other.
    uint32_t key = i * 2654435761u;  // spread over the whole 32-bit range
    keys.insert(key);
    ASSERT_TRUE(map.SetAt(key, AsValue(i + 1)));
  }
  ASSERT_EQ(map.GetCount(), 3000);
  for (uint32_t i = 0; i < 3000; ++i) ASSERT_EQ(map.GetValue(i * 2654435761u), AsValue(i + 1));

  // Every entry comes exactly once, and removing the one just returned is safe.
  std::set<uint32_t> seen;
  uint32_t key;
  void* value;
  int removed = 0;
  for (Position pos = map.GetStartPosition(); map.GetNextAssoc(pos, key, value);) {
    // The set refuses a key it already holds, so a second visit to an entry fails here.
    ASSERT_TRUE(seen.insert(key).second);
    if (key % 3 == 0) {
      // The position must already refer to the following entry, because the current one is gone
      // after this call.
      ASSERT_TRUE(map.RemoveKey(key));
      ++removed;
    }
  }
  EXPECT_EQ(seen, keys);
  EXPECT_EQ(map.GetCount(), 3000 - removed);
  // The second walk empties the map entirely, so removal of the final entry during iteration is
  // covered too.
  for (Position pos = map.GetStartPosition(); map.GetNextAssoc(pos, key, value);) {
    EXPECT_NE(key % 3, 0u);
    ASSERT_TRUE(map.RemoveKey(key));
  }
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  // The configured bucket count outlives the removal of the last entry.
  EXPECT_EQ(map.GetBucketCount(), 1013u);
}

// Frees are not counted, so the release shows indirectly: after the map becomes empty, the next
// insertion again costs two allocations.
TEST_F(MapTest, LastRemovalFreesStorage) {
  PtrMap map;
  int start = Allocations();
  ASSERT_TRUE(map.SetAt(7, AsValue(1)));
  int afterFirst = Allocations();
  EXPECT_EQ(afterFirst - start, 2);  // the bucket array and one node block
  ASSERT_TRUE(map.SetAt(8, AsValue(2)));
  EXPECT_EQ(Allocations(), afterFirst);  // the node came from the block
  EXPECT_TRUE(map.RemoveKey(7));
  EXPECT_TRUE(map.RemoveKey(8));
  ASSERT_TRUE(map.SetAt(9, AsValue(3)));
  EXPECT_EQ(Allocations(), afterFirst + 2);  // a fresh bucket array and block
  EXPECT_EQ(map.GetBucketCount(), 17u);
}

// A refused insertion must leave count, entries and iteration as they were, both on an empty map
// and on one whose node block is used up.
TEST_F(MapTest, FailedInsertionLeavesMapsUnchanged) {
  PtrMap map;
  StringMap strings;
  FailFromNow();
  EXPECT_EQ(map.SetAt(1), nullptr);
  EXPECT_FALSE(map.SetAt(1, AsValue(1)));
  EXPECT_FALSE(strings.SetAt("key", AsValue(1)));
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(strings.GetCount(), 0);
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  AllowAll();

  // A full block: the next node needs a new block, which fails.
  for (uint32_t i = 0; i < 10; ++i) ASSERT_TRUE(map.SetAt(i << 4, AsValue(i + 1)));
  // The value for "0" is a null pointer, yet the entry is stored and counted like the others.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(strings.SetAt(std::to_string(i).c_str(), AsValue(i)));
  FailFromNow();
  EXPECT_FALSE(map.SetAt(0x1000, AsValue(1)));
  EXPECT_FALSE(strings.SetAt("another", AsValue(1)));
  EXPECT_TRUE(map.SetAt(0x10, AsValue(50)));  // existing keys need no memory
  EXPECT_TRUE(strings.SetAt("3", AsValue(50)));
  AllowAll();
  EXPECT_EQ(map.GetCount(), 10);
  EXPECT_EQ(strings.GetCount(), 10);
  EXPECT_EQ(map.GetValue(0x10), AsValue(50));
  EXPECT_EQ(strings.GetValue("3"), AsValue(50));
  EXPECT_EQ(KeysInOrder(map).size(), 10u);

  PtrMap sized;
  FailFromNow();
  EXPECT_FALSE(sized.InitHashTable(253, true));
  AllowAll();
  EXPECT_FALSE(sized.InitHashTable(0, false));
  // The failed call still recorded 253 buckets, and the refused size of 0 did not change it. The
  // insertion that follows has to allocate the bucket array itself.
  EXPECT_EQ(sized.GetBucketCount(), 253u);
  EXPECT_TRUE(sized.SetAt(5, AsValue(5)));
}

TEST_F(MapTest, StringMapHashAndKeys) {
  // The hash starts at 0 and for each byte multiplies by 33 and adds it: 97 * 33 + 98 = 3299. A
  // signed byte would turn 0xff into -1 and so into 4294967295 instead of 255.
  EXPECT_EQ(StringMap::HashKey("ab"), 97u * 33 + 98);
  EXPECT_EQ(StringMap::HashKey(""), 0u);
  EXPECT_EQ(StringMap::HashKey("\xff"), 255u);  // bytes are unsigned

  StringMap map;
  char buffer[] = "Font";
  ASSERT_TRUE(map.SetAt(ByteStringView(buffer, 4), AsValue(1)));
  buffer[0] = 'X';  // the map keeps its own copy
  EXPECT_EQ(map.GetValue("Font"), AsValue(1));
  EXPECT_EQ(map.GetValue("Xont"), nullptr);

  // Keys compare by length and content, so a zero byte does not end them: these three bytes and
  // "a" are separate entries, and removing one keeps the other. The empty string is a valid key
  // too.
  const char withNul[] = {'a', 0, 'b'};
  ASSERT_TRUE(map.SetAt(ByteStringView(withNul, 3), AsValue(2)));
  ASSERT_TRUE(map.SetAt("a", AsValue(3)));
  ASSERT_TRUE(map.SetAt("", AsValue(4)));
  EXPECT_EQ(map.GetValue(ByteStringView(withNul, 3)), AsValue(2));
  EXPECT_EQ(map.GetValue("a"), AsValue(3));
  EXPECT_EQ(map.GetValue(""), AsValue(4));
  EXPECT_EQ(map.GetCount(), 4);
  EXPECT_TRUE(map.RemoveKey(ByteStringView(withNul, 3)));
  EXPECT_FALSE(map.RemoveKey(ByteStringView(withNul, 3)));
  EXPECT_EQ(map.GetValue("a"), AsValue(3));
}

TEST_F(MapTest, StringMapIterationMatchesContents) {
  StringMap map;
  ASSERT_TRUE(map.InitHashTable(101, false));
  std::map<std::string, uintptr_t> want;
  for (int i = 0; i < 500; ++i) {
    std::string key = "key/" + std::to_string(i * 7919);
    want[key] = static_cast<uintptr_t>(i + 1);
    ASSERT_TRUE(map.SetAt(key.c_str(), AsValue(i + 1)));
  }
  std::map<std::string, uintptr_t> got;
  ByteString key;
  void* value;
  for (Position pos = map.GetStartPosition(); map.GetNextAssoc(pos, key, value);) {
    // emplace reports false for a repeated key, so an entry delivered twice fails here instead of
    // being hidden by the map.
    ASSERT_TRUE(got.emplace(key.c_str(), reinterpret_cast<uintptr_t>(value)).second);
  }
  EXPECT_EQ(got, want);

  // Order: bucket index, newest first in a bucket; removal of the current entry.
  uint32_t lastBucket = 0;
  ByteStringView view;
  int count = 0;
  for (Position pos = map.GetStartPosition(); map.GetNextAssoc(pos, view, value);) {
    // Recomputes the bucket from the public hash. With 500 keys in 101 buckets neighbours often
    // share one, so the index may repeat but must not fall.
    uint32_t bucket = StringMap::HashKey(view) % 101;
    EXPECT_GE(bucket, lastBucket);
    lastBucket = bucket;
    // The view does not own its bytes, so the key is copied before RemoveKey deletes the entry it
    // came from.
    ByteString copy(view);
    ASSERT_TRUE(map.RemoveKey(copy));
    ++count;
  }
  EXPECT_EQ(count, 500);
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(map.GetBucketCount(), 101u);

  TypedStringMap<int> typed;
  int x = 5;
  ASSERT_TRUE(typed.SetAt("x", &x));
  int* found = nullptr;
  EXPECT_TRUE(typed.Lookup("x", found));
  EXPECT_EQ(found, &x);
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

struct Unwound {};
// Installed as the out-of-memory handler, it leaves the failing allocation by exception, so code
// after that allocation in the container does not run.
void ThrowOnExhaustion() { throw Unwound{}; }

// Under the viewer an exhausted allocation unwinds instead of returning null;
// the containers must be left consistent (and leak nothing) when it does.
TEST_F(MapTest, UnwindingAllocationLeavesContainersUsable) {
  SetOutOfMemoryHandler(ThrowOnExhaustion);
  PtrMap map;
  StringMap strings;
  // Ten entries use up the first node block of each map, so the next new key must allocate.
  for (uint32_t i = 0; i < 10; ++i) {
    ASSERT_TRUE(map.SetAt(i << 4, AsValue(i + 1)));
    ASSERT_TRUE(strings.SetAt(std::to_string(i).c_str(), AsValue(i + 1)));
  }
  FailFromNow();
  EXPECT_THROW(map.SetAt(0x1000, AsValue(1)), Unwound);
  EXPECT_THROW(strings.SetAt("a longer key", AsValue(1)), Unwound);
  // This map has no bucket array yet, so here the exception strikes during the very first
  // insertion.
  PtrMap fresh;
  EXPECT_THROW(fresh.SetAt(1, AsValue(1)), Unwound);
  AllowAll();
  // Both switches are reset before the checks, so the insertions below get memory normally.
  SetOutOfMemoryHandler(nullptr);
  EXPECT_EQ(map.GetCount(), 10);
  EXPECT_EQ(strings.GetCount(), 10);
  EXPECT_EQ(fresh.GetCount(), 0);
  // Repeats the interrupted insertions. Key 0x1000 gives 256 mod 17 = 1, the bucket that already
  // holds 0x10, so a half-linked node left there would disturb the walk that must find exactly 11
  // keys.
  EXPECT_TRUE(map.SetAt(0x1000, AsValue(11)));
  EXPECT_TRUE(strings.SetAt("a longer key", AsValue(11)));
  EXPECT_TRUE(fresh.SetAt(1, AsValue(1)));
  EXPECT_EQ(KeysInOrder(map).size(), 11u);
  EXPECT_EQ(strings.GetValue("a longer key"), AsValue(11));
}

}  // namespace
}  // namespace vz
