#ifndef VZ_ENGINE_CORE_BASE_OWNED_H
#define VZ_ENGINE_CORE_BASE_OWNED_H

// Owners for the length of a scope, so that an unwinding out-of-memory exit
// leaks nothing: OwnedBytes for a block from the memory manager, OwnedNew for
// an object made with New, and ScopedOwner with a releaser of its own for
// anything else (a releaser may carry state, such as the object that frees).

#include <cstdint>

#include "engine/core/base/memory.h"

namespace vz {

// Releases what it holds when the scope ends, unless it was handed over.
template <class T, class Releaser>
class ScopedOwner {
 public:
  ScopedOwner() : held_(nullptr) {}
  explicit ScopedOwner(T* held, Releaser releaser = Releaser())
      : held_(held), releaser_(releaser) {}
  ~ScopedOwner() { releaser_(held_); }
  ScopedOwner(const ScopedOwner&) = delete;
  ScopedOwner& operator=(const ScopedOwner&) = delete;

  T* Get() const { return held_; }
  T* operator->() const { return held_; }
  explicit operator bool() const { return held_ != nullptr; }
  void Reset(T* held = nullptr) {
    if (held == held_) return;
    releaser_(held_);
    held_ = held;
  }
  // Hands it over; the owner forgets it.
  T* Release() {
    T* held = held_;
    held_ = nullptr;
    return held;
  }

 private:
  T* held_;
  Releaser releaser_;
};

struct MemFreeReleaser {
  void operator()(void* block) const { MemFree(block); }
};

// A block of T from the memory manager (MemAlloc, MemAllocArray).
template <class T>
using OwnedMemory = ScopedOwner<T, MemFreeReleaser>;
using OwnedBytes = OwnedMemory<uint8_t>;
// An object made with New.
template <class T>
using OwnedNew = ScopedOwner<T, EngineDeleter>;

}  // namespace vz

#endif
