#ifndef VZ_ENGINE_CORE_BASE_OWNED_H
#define VZ_ENGINE_CORE_BASE_OWNED_H

// Owners for the length of a scope, so that an unwinding out-of-memory exit
// leaks nothing: OwnedBytes for a block from the memory manager, OwnedNew for
// an object made with New.

#include <cstdint>

#include "engine/core/base/memory.h"

namespace vz {

class OwnedBytes {
 public:
  explicit OwnedBytes(uint8_t* bytes = nullptr) : m_bytes(bytes) {}
  ~OwnedBytes() { MemFree(m_bytes); }
  OwnedBytes(const OwnedBytes&) = delete;
  OwnedBytes& operator=(const OwnedBytes&) = delete;

  uint8_t* Get() const { return m_bytes; }
  void Reset(uint8_t* bytes = nullptr) {
    if (bytes == m_bytes) return;
    MemFree(m_bytes);
    m_bytes = bytes;
  }
  // Hands the block over; the holder forgets it.
  uint8_t* Release() {
    uint8_t* bytes = m_bytes;
    m_bytes = nullptr;
    return bytes;
  }

 private:
  uint8_t* m_bytes;
};

// Deletes the object when the scope ends, unless it was handed over.
template <class T>
class OwnedNew {
 public:
  OwnedNew() : m_object(nullptr) {}
  explicit OwnedNew(T* object) : m_object(object) {}
  ~OwnedNew() { Delete(m_object); }
  OwnedNew(const OwnedNew&) = delete;
  OwnedNew& operator=(const OwnedNew&) = delete;

  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  void Reset(T* object = nullptr) {
    if (object == m_object) return;
    Delete(m_object);
    m_object = object;
  }
  // Hands the object over; the holder forgets it.
  T* Release() {
    T* object = m_object;
    m_object = nullptr;
    return object;
  }

 private:
  T* m_object;
};

}  // namespace vz

#endif
