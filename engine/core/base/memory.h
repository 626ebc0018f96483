#ifndef VZ_ENGINE_CORE_BASE_MEMORY_H
#define VZ_ENGINE_CORE_BASE_MEMORY_H

// Every engine allocation goes through the current MemoryManager, which forwards
// to a replaceable SystemAllocator record.
//
// Exhaustion: an allocation of a non-zero size that gets null calls the
// out-of-memory handler when one is set (the viewer core installs one that
// unwinds to its entry frame and never returns). Without a handler, or while a
// C library allocates (LibraryAllocScope), the caller simply gets null, so engine
// code must treat a null result as a failure and never dereference it.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace vz {

// The allocation entry points; each receives the record itself last. (Debug
// variants with a file and line, a log and memory pools come when something
// uses them.)
struct SystemAllocator {
  void* (*Alloc)(size_t size, SystemAllocator* self);
  void* (*Realloc)(void* pointer, size_t size, SystemAllocator* self);
  void (*Free)(void* pointer, SystemAllocator* self);
};

struct MemoryManager {
  SystemAllocator* allocator;

  void* Alloc(size_t size, int flags);
  void* Realloc(void* pointer, size_t size, int flags);
  void Free(void* pointer);
};

// Flag of MemAllocEx and MemRealloc: report a failure through ReportOutOfMemory.
constexpr int MemFlagReportFailure = 1;

// The built-in allocator over the C heap, current from program start.
SystemAllocator* DefaultHeapAllocator();

MemoryManager* CreateMemoryManager(SystemAllocator* allocator);
void SetMemoryManager(MemoryManager* manager);  // null: the default manager
void DestroyMemoryManager(MemoryManager* manager);
MemoryManager* CurrentMemoryManager();

void* MemAllocEx(size_t size, int flags);
void* MemAlloc(size_t size);
void* MemRealloc(void* pointer, size_t size, int flags);
void MemFree(void* pointer);
inline void Free(void* pointer) { MemFree(pointer); }

// count × size with an overflow check: null (without calling the handler) when
// the product does not fit.
void* MemAllocArray(size_t count, size_t size);

// A block for work that has a road without it (a faster order of freeing, say):
// null when memory cannot be had, without the out-of-memory handler, so that
// it may be asked for in a destructor.
void* MemAllocQuiet(size_t size);

void ReportOutOfMemory();

// How many allocations have failed so far (wrapping): code that remembers a
// failure compares it before and after, so as not to remember one that only
// memory caused.
uint32_t MemExhaustionCount();

// The out-of-memory handler; it may not return. Null removes it.
using OutOfMemoryHandler = void (*)();
void SetOutOfMemoryHandler(OutOfMemoryHandler handler);

// Allocation hooks for zlib, libjpeg and FreeType: they never unwind, since no
// exception may cross a C library's frames. A failure is remembered, and the
// adapter calls MemRaiseDeferredFailure once the library call has returned.
void* MemAllocForLibrary(size_t size);
void* MemReallocForLibrary(void* pointer, size_t size);
void MemFreeForLibrary(void* pointer);
void MemRaiseDeferredFailure();

// While one of these lives, failed allocations return null instead of calling
// the out-of-memory handler (used around calls into C libraries).
class LibraryAllocScope {
 public:
  LibraryAllocScope();
  ~LibraryAllocScope();
  LibraryAllocScope(const LibraryAllocScope&) = delete;
  LibraryAllocScope& operator=(const LibraryAllocScope&) = delete;
};

// Engine objects are made with New and destroyed with Delete, never with plain
// new/delete. New gives null when the memory cannot be had. A polymorphic object
// may be deleted through a pointer to its (first, single) base class.
template <class T, class... Args>
T* New(Args&&... args) {
  void* memory = MemAlloc(sizeof(T));
  if (!memory) return nullptr;
  try {
    return ::new (memory) T(std::forward<Args>(args)...);
  } catch (...) {  // an unwinding out-of-memory exit: do not leak the block
    MemFree(memory);
    throw;
  }
}

template <class T>
void Delete(T* object) {
  if (!object) return;
  object->~T();
  MemFree(static_cast<void*>(object));
}

// Deleter for owning smart pointers over engine objects.
struct EngineDeleter {
  template <class T>
  void operator()(T* object) const { Delete(object); }
};

}  // namespace vz

#endif
