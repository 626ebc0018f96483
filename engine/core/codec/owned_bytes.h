#ifndef VZ_ENGINE_CORE_CODEC_OWNED_BYTES_H
#define VZ_ENGINE_CORE_CODEC_OWNED_BYTES_H

// A block from the memory manager owned for the length of a scope, so that an
// unwinding out-of-memory exit leaks nothing.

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

}  // namespace vz

#endif
