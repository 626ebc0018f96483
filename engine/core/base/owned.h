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
  ScopedOwner() : m_held(nullptr) {}
  explicit ScopedOwner(T* held) : m_held(held) {}
  ~ScopedOwner() { Releaser()(m_held); }
  ScopedOwner(const ScopedOwner&) = delete;
  ScopedOwner& operator=(const ScopedOwner&) = delete;

  T* Get() const { return m_held; }
  T* operator->() const { return m_held; }
  explicit operator bool() const { return m_held != nullptr; }
  void Reset(T* held = nullptr) {
    if (held == m_held) return;
    Releaser()(m_held);
    m_held = held;
  }
  // Hands it over; the owner forgets it.
  T* Release() {
    T* held = m_held;
    m_held = nullptr;
    return held;
  }

 private:
  T* m_held;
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
