#ifndef VZ_ENGINE_CORE_BASE_OWNED_H
#define VZ_ENGINE_CORE_BASE_OWNED_H

// Owners for the length of a scope, so that an unwinding out-of-memory exit
// leaks nothing: OwnedBytes for a block from the memory manager, OwnedNew for
// an object made with New.

#include <cstdint>

#include "engine/core/base/memory.h"

namespace vz {

// Releases what it holds when the scope ends, unless it was handed over.
template <class T, class Releaser>
class ScopedOwner {
 public:
  ScopedOwner() : held_(nullptr) {}
  explicit ScopedOwner(T* held) : held_(held) {}
  ~ScopedOwner() { Releaser()(held_); }
  ScopedOwner(const ScopedOwner&) = delete;
  ScopedOwner& operator=(const ScopedOwner&) = delete;

  T* Get() const { return held_; }
  T* operator->() const { return held_; }
  explicit operator bool() const { return held_ != nullptr; }
  void Reset(T* held = nullptr) {
    if (held == held_) return;
    Releaser()(held_);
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
};

struct MemFreeReleaser {
  void operator()(void* block) const { MemFree(block); }
};

// A block from the memory manager.
using OwnedBytes = ScopedOwner<uint8_t, MemFreeReleaser>;
// An object made with New.
template <class T>
using OwnedNew = ScopedOwner<T, EngineDeleter>;

}  // namespace vz

#endif
