#ifndef VZ_TESTS_CORE_BASE_FAILING_ALLOCATOR_H
#define VZ_TESTS_CORE_BASE_FAILING_ALLOCATOR_H

#include "engine/core/base/memory.h"

namespace vz {
namespace testing_support {

// While alive, engine allocations go through an allocator that gives null once
// `successes` further allocations have been served (-1: never fails).
class FailingAllocatorScope {
 public:
  explicit FailingAllocatorScope(int successes = 0) {
    Remaining() = -1;
    manager_ = CreateMemoryManager(&Record());
    SetMemoryManager(manager_);
    Remaining() = successes;
  }
  ~FailingAllocatorScope() {
    SetMemoryManager(nullptr);
    DestroyMemoryManager(manager_);
    Remaining() = -1;
  }
  void SetRemaining(int successes) { Remaining() = successes; }
  // Allocations that will still succeed; -1: all.
  int GetRemaining() const { return Remaining(); }
  FailingAllocatorScope(const FailingAllocatorScope&) = delete;
  FailingAllocatorScope& operator=(const FailingAllocatorScope&) = delete;

 private:
  static int& Remaining() {
    static int remaining = -1;
    return remaining;
  }
  static bool Take() {
    int& remaining = Remaining();
    if (remaining == 0) return false;
    if (remaining > 0) --remaining;
    return true;
  }
  static void* Alloc(size_t size, SystemAllocator*) {
    return Take() ? DefaultHeapAllocator()->Alloc(size, DefaultHeapAllocator()) : nullptr;
  }
  static void* Realloc(void* p, size_t size, SystemAllocator*) {
    return Take() ? DefaultHeapAllocator()->Realloc(p, size, DefaultHeapAllocator()) : nullptr;
  }
  static void Free(void* p, SystemAllocator*) { DefaultHeapAllocator()->Free(p, DefaultHeapAllocator()); }
  static SystemAllocator& Record() {
    static SystemAllocator record = {Alloc, Realloc, Free};
    return record;
  }

  MemoryManager* manager_;
};

// With SetOutOfMemoryHandler(ThrowOnExhaustion) an exhausted allocation
// unwinds, as it does under the viewer, instead of returning null.
struct AllocationExhausted {};
inline void ThrowOnExhaustion() { throw AllocationExhausted{}; }

}  // namespace testing_support
}  // namespace vz

#endif
