/*
 * Passes engine allocations to the current manager, whose SystemAllocator record does the work;
 * the built-in record sends big requests to LargeBlockAlloc and the rest to the C heap. A null
 * result inside MemoryManager ends in OnExhausted, which counts it and then either calls the
 * out-of-memory handler or, while a library scope is open, leaves a flag for
 * MemRaiseDeferredFailure. The current manager, handler, scope depth and flag are globals shared
 * by all callers.
 */
#include "engine/core/base/memory.h"

#include <cstdlib>

#include "engine/core/base/large_blocks.h"
#include "engine/core/base/module_manager.h"

namespace vz {
namespace {

// Large requests get blocks of their own where the system offers them
// (large_blocks.h); a block keeps the kind it was born with.
void* HeapAlloc(size_t size, SystemAllocator*) {
  if (size >= kLargeBlockSize) {
    if (void* block = LargeBlockAlloc(size)) return block;
  }
  // malloc(0) may return null, which callers would take for exhaustion, so an empty request asks
  // for one byte.
  return std::malloc(size ? size : 1);
}
void* HeapRealloc(void* pointer, size_t size, SystemAllocator* self) {
  if (!pointer) return HeapAlloc(size, self);
  // The C heap does not know this address, so even a block shrunk below kLargeBlockSize stays with
  // the large-block functions.
  if (IsLargeBlock(pointer)) return LargeBlockRealloc(pointer, size);
  return std::realloc(pointer, size ? size : 1);
}
void HeapFree(void* pointer, SystemAllocator*) {
  if (IsLargeBlock(pointer)) {
    LargeBlockFree(pointer);
  } else {
    std::free(pointer);
  }
}

SystemAllocator g_defaultAllocator = {HeapAlloc, HeapRealloc, HeapFree};
MemoryManager g_defaultManager = {&g_defaultAllocator};
MemoryManager* g_current = &g_defaultManager;

OutOfMemoryHandler g_outOfMemoryHandler = nullptr;
int g_libraryDepth = 0;
bool g_deferredFailure = false;
uint32_t g_exhaustions = 0;

void OnExhausted(size_t size, int flags) {
  if (flags & MemFlagReportFailure) ReportOutOfMemory();
  if (size == 0) return;
  // Counted before the handler runs, since the handler may not return.
  ++g_exhaustions;
  if (g_libraryDepth > 0) {
    g_deferredFailure = true;
    return;
  }
  if (g_outOfMemoryHandler) g_outOfMemoryHandler();
}

}  // namespace

SystemAllocator* DefaultHeapAllocator() { return &g_defaultAllocator; }

void* MemoryManager::Alloc(size_t size, int flags) {
  void* block = allocator->Alloc(size, allocator);
  if (!block) OnExhausted(size, flags);
  return block;
}

void* MemoryManager::Realloc(void* pointer, size_t size, int flags) {
  void* block = allocator->Realloc(pointer, size, allocator);
  if (!block) OnExhausted(size, flags);
  return block;
}

void MemoryManager::Free(void* pointer) { allocator->Free(pointer, allocator); }

MemoryManager* CreateMemoryManager(SystemAllocator* allocator) {
  if (!allocator) return nullptr;
  void* memory = allocator->Alloc(sizeof(MemoryManager), allocator);
  if (!memory) return nullptr;
  // The record lives in memory from its own allocator, so creating it neither touches the current
  // manager nor calls the handler.
  return ::new (memory) MemoryManager{allocator};
}

void SetMemoryManager(MemoryManager* manager) { g_current = manager ? manager : &g_defaultManager; }

void DestroyMemoryManager(MemoryManager* manager) {
  if (!manager || manager == &g_defaultManager) return;
  if (g_current == manager) g_current = &g_defaultManager;
  // Read first, because the Free below releases the memory that holds this field.
  SystemAllocator* allocator = manager->allocator;
  allocator->Free(manager, allocator);
}

MemoryManager* CurrentMemoryManager() { return g_current; }

void* MemAllocEx(size_t size, int flags) { return g_current->Alloc(size, flags); }
void* MemAlloc(size_t size) { return MemAllocEx(size, 0); }

void* MemRealloc(void* pointer, size_t size, int flags) {
  if (!pointer) return MemAllocEx(size, flags);
  return g_current->Realloc(pointer, size, flags);
}

void MemFree(void* pointer) {
  if (pointer) g_current->Free(pointer);
}

void* MemAllocArray(size_t count, size_t size) {
  // Dividing avoids the overflow it tests for: with 64-bit size_t and size 16, a count of 2^60
  // exceeds SIZE_MAX / 16 = 2^60 - 1 and is refused.
  if (size && count > SIZE_MAX / size) return nullptr;
  return MemAlloc(count * size);
}

void* MemAllocQuiet(size_t size) {
  // Calling the record directly bypasses OnExhausted, so a failure here is not counted either.
  SystemAllocator* allocator = g_current->allocator;
  return allocator->Alloc(size, allocator);
}

uint32_t MemExhaustionCount() { return g_exhaustions; }

void ReportOutOfMemory() {
  if (ModuleManager* modules = GetModuleManager()) modules->ReportMessage(1, nullptr);
}

void SetOutOfMemoryHandler(OutOfMemoryHandler handler) { g_outOfMemoryHandler = handler; }

// A depth rather than a flag, so that scopes can nest.
LibraryAllocScope::LibraryAllocScope() { ++g_libraryDepth; }
LibraryAllocScope::~LibraryAllocScope() { --g_libraryDepth; }

void* MemAllocForLibrary(size_t size) {
  LibraryAllocScope scope;
  return MemAlloc(size);
}

void* MemReallocForLibrary(void* pointer, size_t size) {
  LibraryAllocScope scope;
  return MemRealloc(pointer, size, 0);
}

void MemFreeForLibrary(void* pointer) { MemFree(pointer); }

void MemRaiseDeferredFailure() {
  if (!g_deferredFailure) return;
  // Cleared before the handler, which may unwind; otherwise the same failure would be raised again
  // later.
  g_deferredFailure = false;
  if (g_libraryDepth == 0 && g_outOfMemoryHandler) g_outOfMemoryHandler();
}

}  // namespace vz
