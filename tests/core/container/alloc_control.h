/*
 * Routes container allocations through a counting allocator that passes requests on to the default
 * heap allocator or returns null on demand. The fixture installs a fresh memory manager over it
 * before a test and removes it afterwards. The counters are shared globals, so SetUp resets them
 * to keep tests independent.
 */
#ifndef VZ_TESTS_CORE_CONTAINER_ALLOC_CONTROL_H
#define VZ_TESTS_CORE_CONTAINER_ALLOC_CONTROL_H

// A memory manager for tests that counts allocations and can make them fail.

#include <gtest/gtest.h>

#include "engine/core/base/memory.h"

namespace vz {
namespace testing_alloc {

inline int g_allocations = 0;
inline int g_failAfter = -1;  // allocations that still succeed; -1: all

// A positive g_failAfter counts down: 2 lets two requests through and fails the third. Refused
// requests are not added to g_allocations.
inline bool ShouldFail() {
  if (g_failAfter == 0) return true;
  if (g_failAfter > 0) --g_failAfter;
  ++g_allocations;
  return false;
}
inline void* Alloc(size_t size, SystemAllocator* self) {
  return ShouldFail() ? nullptr : DefaultHeapAllocator()->Alloc(size, self);
}
inline void* Realloc(void* p, size_t size, SystemAllocator* self) {
  return ShouldFail() ? nullptr : DefaultHeapAllocator()->Realloc(p, size, self);
}
inline void FreeBlock(void* p, SystemAllocator* self) { DefaultHeapAllocator()->Free(p, self); }
inline SystemAllocator g_allocator = {Alloc, Realloc, FreeBlock};

}  // namespace testing_alloc

class AllocControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_alloc::g_allocations = 0;
    testing_alloc::g_failAfter = -1;
    manager_ = CreateMemoryManager(&testing_alloc::g_allocator);
    SetMemoryManager(manager_);
  }
  // The manager is uninstalled before it is destroyed, so the current manager is not left
  // dangling.
  void TearDown() override {
    SetOutOfMemoryHandler(nullptr);
    testing_alloc::g_failAfter = -1;
    SetMemoryManager(nullptr);
    DestroyMemoryManager(manager_);
  }
  // Every later allocation or reallocation fails until AllowAll.
  static void FailFromNow() { testing_alloc::g_failAfter = 0; }
  static void AllowAll() { testing_alloc::g_failAfter = -1; }
  static int Allocations() { return testing_alloc::g_allocations; }

  MemoryManager* manager_ = nullptr;
};

}  // namespace vz

#endif
