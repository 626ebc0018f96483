/*
 * Drives the engine's allocation functions through a counting allocator that can be told to fail,
 * to pin down when null comes back, when the out-of-memory handler runs and which allocator serves
 * a block. The fixture makes a manager built on g_counting current before a test and puts the
 * default back afterwards. Tests steer and watch the allocator through the shared globals; the
 * call counts are not reset by the fixture, so tests that compare them set them to 0 first.
 */
#include "engine/core/base/memory.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

// Allocations still allowed: -1 sets no limit, 0 fails at once, and 2 would let two through.
// Reallocations also fail at 0 but do not use up the number.
int g_failAfter = -1;
int g_handlerCalls = 0;
int g_allocCalls = 0;
int g_reallocCalls = 0;
size_t g_lastSize = 12345;

void* CountingAlloc(size_t size, SystemAllocator* self) {
  ++g_allocCalls;
  g_lastSize = size;
  if (g_failAfter == 0) return nullptr;
  if (g_failAfter > 0) --g_failAfter;
  return DefaultHeapAllocator()->Alloc(size, self);
}
void* CountingRealloc(void* p, size_t size, SystemAllocator* self) {
  ++g_reallocCalls;
  g_lastSize = size;
  if (g_failAfter == 0) return nullptr;
  return DefaultHeapAllocator()->Realloc(p, size, self);
}
void HeapFreeThrough(void* p, SystemAllocator* self) { DefaultHeapAllocator()->Free(p, self); }

SystemAllocator g_counting = {CountingAlloc, CountingRealloc, HeapFreeThrough};

struct Exhausted {};
// Throwing unwinds out of the allocation call, so its caller gets no null to handle.
void ThrowingHandler() {
  ++g_handlerCalls;
  throw Exhausted{};
}

class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This must come before CreateMemoryManager, which takes the manager's own memory from
    // g_counting and would fail at 0.
    g_failAfter = -1;
    g_handlerCalls = 0;
    manager_ = CreateMemoryManager(&g_counting);
    SetMemoryManager(manager_);
  }
  void TearDown() override {
    // The handler is cleared so that it cannot throw in later tests, and the manager is taken out
    // of use before it is destroyed.
    SetOutOfMemoryHandler(nullptr);
    SetMemoryManager(nullptr);
    g_failAfter = -1;
    DestroyMemoryManager(manager_);
  }
  MemoryManager* manager_ = nullptr;
};

TEST_F(MemoryTest, CreateWithNullAllocatorGivesNull) { EXPECT_EQ(CreateMemoryManager(nullptr), nullptr); }

TEST_F(MemoryTest, ReallocOfNullAllocates) {
  void* p = MemRealloc(nullptr, 16, 0);
  ASSERT_NE(p, nullptr);
  MemFree(p);
  MemFree(nullptr);
}

TEST_F(MemoryTest, FailureWithoutHandlerGivesNull) {
  g_failAfter = 0;
  EXPECT_EQ(MemAllocEx(32, MemFlagReportFailure), nullptr);
  EXPECT_EQ(g_handlerCalls, 0);
}

TEST_F(MemoryTest, FailureCallsHandlerButSizeZeroDoesNot) {
  SetOutOfMemoryHandler(ThrowingHandler);
  g_failAfter = 0;
  // A failed request for 0 bytes does not count as exhaustion; the 8 bytes below do.
  EXPECT_EQ(MemAlloc(0), nullptr);
  EXPECT_EQ(g_handlerCalls, 0);
  EXPECT_THROW(MemAlloc(8), Exhausted);
  EXPECT_EQ(g_handlerCalls, 1);
}

TEST_F(MemoryTest, LibraryAllocationsDeferTheFailure) {
  SetOutOfMemoryHandler(ThrowingHandler);
  g_failAfter = 0;
  // The failure is only noted here. MemRaiseDeferredFailure runs the handler later, even though
  // allocations work again by then.
  EXPECT_EQ(MemAllocForLibrary(8), nullptr);
  EXPECT_EQ(g_handlerCalls, 0);
  g_failAfter = -1;
  EXPECT_THROW(MemRaiseDeferredFailure(), Exhausted);
  MemRaiseDeferredFailure();  // the failure is raised once
  EXPECT_EQ(g_handlerCalls, 1);
}

TEST_F(MemoryTest, QuietAllocationFailsWithoutTheHandler) {
  SetOutOfMemoryHandler(ThrowingHandler);
  void* p = MemAllocQuiet(24);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(g_lastSize, 24u);
  MemFree(p);
  g_failAfter = 0;
  // A quiet failure must leave no trace: neither the handler nor this count may move.
  const uint32_t exhaustions = MemExhaustionCount();
  EXPECT_EQ(MemAllocQuiet(24), nullptr);
  EXPECT_EQ(g_handlerCalls, 0);
  EXPECT_EQ(MemExhaustionCount(), exhaustions);
}

TEST_F(MemoryTest, ArrayOverflowGivesNull) {
  SetOutOfMemoryHandler(ThrowingHandler);
  // The product does not fit in size_t. It is refused with null and, unlike an exhausted
  // allocation, without the handler.
  EXPECT_EQ(MemAllocArray(SIZE_MAX / 2, 4), nullptr);
  EXPECT_EQ(g_handlerCalls, 0);
}

struct Tracked {
  explicit Tracked(int* counter) : counter_(counter) { ++*counter_; }
  virtual ~Tracked() { --*counter_; }
  int* counter_;
};

TEST_F(MemoryTest, NewAndDelete) {
  int live = 0;
  Tracked* t = New<Tracked>(&live);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(live, 1);
  Delete(t);
  EXPECT_EQ(live, 0);
  g_failAfter = 0;
  // Without a block the constructor must not run, so live stays 0.
  EXPECT_EQ(New<Tracked>(&live), nullptr);
  EXPECT_EQ(live, 0);
}

TEST_F(MemoryTest, SizesPassUnchanged) {
  g_allocCalls = g_reallocCalls = 0;
  void* p = MemAlloc(0);  // size 0 reaches the allocator as 0
  EXPECT_EQ(g_lastSize, 0u);
  MemFree(p);
  g_failAfter = 0;
  SetOutOfMemoryHandler(ThrowingHandler);
  EXPECT_EQ(MemAlloc(0), nullptr);  // a failed size 0 comes back as null, no unwinding
  EXPECT_EQ(g_handlerCalls, 0);
  g_failAfter = -1;

  // A null pointer to MemRealloc is an allocation, not a reallocation.
  g_allocCalls = g_reallocCalls = 0;
  p = MemRealloc(nullptr, 16, 0);
  EXPECT_EQ(g_allocCalls, 1);
  EXPECT_EQ(g_reallocCalls, 0);
  EXPECT_EQ(g_lastSize, 16u);
  p = MemRealloc(p, 40, 0);
  EXPECT_EQ(g_reallocCalls, 1);
  EXPECT_EQ(g_lastSize, 40u);
  MemFree(p);
}

TEST_F(MemoryTest, ReallocFailureKeepsTheBlock) {
  char* p = static_cast<char*>(MemAlloc(8));
  ASSERT_NE(p, nullptr);
  p[0] = 'k';
  g_failAfter = 0;
  EXPECT_EQ(MemRealloc(p, 1 << 20, MemFlagReportFailure), nullptr);
  g_failAfter = -1;
  EXPECT_EQ(p[0], 'k');  // still owned by the caller
  MemFree(p);
}

TEST_F(MemoryTest, ManagerMemoryComesFromItsOwnRecord) {
  SetMemoryManager(nullptr);
  g_allocCalls = 0;
  MemoryManager* other = CreateMemoryManager(&g_counting);
  ASSERT_NE(other, nullptr);
  // The one call is for the manager itself, served by the allocator it was given although the
  // default manager is current.
  EXPECT_EQ(g_allocCalls, 1);
  DestroyMemoryManager(other);
  g_failAfter = 0;
  EXPECT_EQ(CreateMemoryManager(&g_counting), nullptr);
  g_failAfter = -1;
  SetMemoryManager(manager_);
}

TEST_F(MemoryTest, DestroyThenResetLeavesTheDefaultCurrent) {
  MemoryManager* other = CreateMemoryManager(&g_counting);
  ASSERT_NE(other, nullptr);
  SetMemoryManager(other);
  EXPECT_EQ(CurrentMemoryManager(), other);
  SetMemoryManager(nullptr);
  DestroyMemoryManager(other);
  DestroyMemoryManager(nullptr);
  SetMemoryManager(nullptr);
  g_allocCalls = 0;
  void* p = MemAlloc(24);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(g_allocCalls, 0);  // the default heap served it
  p = MemRealloc(p, 48, 0);
  ASSERT_NE(p, nullptr);
  MemFree(p);
  SetMemoryManager(manager_);
}

TEST(DefaultMemoryTest, DefaultManagerIsCurrentAfterReset) {
  SetMemoryManager(nullptr);
  void* p = MemAlloc(10);
  ASSERT_NE(p, nullptr);
  Free(p);
}

}  // namespace
}  // namespace vz
