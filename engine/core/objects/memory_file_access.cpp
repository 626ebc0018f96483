/*
 * Copies bounded ranges out of a memory block.
 */
#include "engine/core/objects/memory_file_access.h"

#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {

MemoryFileAccess* MemoryFileAccess::Create(const void* data, uint32_t size) {
  return New<MemoryFileAccess>(data, size);
}

int MemoryFileAccess::ReadAt(uint32_t offset, void* buffer, uint32_t size) {
  // Added in 64 bits, because offset 0xFFFFFFFF plus size 2 would wrap to 1 in 32 bits and pass.
  if (static_cast<uint64_t>(offset) + size > size_) return 0;
  if (size == 0) return 1;
  if (!buffer || !data_) return 0;
  std::memcpy(buffer, data_ + offset, size);
  return 1;
}

void MemoryFileAccess::Release() { Delete(this); }

}  // namespace vz
