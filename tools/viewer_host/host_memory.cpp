/*
 * Stores each block's requested size in a prefix, so that Realloc and Free learn the old size from
 * the pointer alone. Successful calls pass their sizes through Count, which keeps the live total
 * and its peak; the header bytes are left out of both.
 */
#include "tools/viewer_host/host_memory.h"

#include <cstdlib>
#include <cstring>

namespace vz_tool {
namespace {

// The header keeps the blocks 8-byte aligned, as the core expects.
constexpr size_t kHeader = 16;

size_t SizeOf(void* block) {
  size_t size;
  std::memcpy(&size, static_cast<char*>(block) - kHeader, sizeof size);
  return size;
}

void* Finish(void* raw, size_t size) {
  std::memcpy(raw, &size, sizeof size);
  return static_cast<char*>(raw) + kHeader;
}

}  // namespace

void HostMemory::Count(size_t added, size_t removed) {
  live_ = live_ + added - removed;
  if (live_ > peak_) peak_ = live_;
}

void* HostMemory::Alloc(size_t size) {
  if (size > static_cast<size_t>(-1) - kHeader) return nullptr;
  void* raw = std::malloc(size + kHeader);
  if (!raw) return nullptr;
  Count(size, 0);
  return Finish(raw, size);
}

void* HostMemory::Realloc(void* block, size_t size) {
  if (!block) return Alloc(size);
  if (size > static_cast<size_t>(-1) - kHeader) return nullptr;
  const size_t old = SizeOf(block);
  void* raw = std::realloc(static_cast<char*>(block) - kHeader, size + kHeader);
  // A failed realloc leaves the old block valid, so its header and the counts stay as they were.
  if (!raw) return nullptr;
  Count(size, old);
  return Finish(raw, size);
}

void HostMemory::Free(void* block) {
  if (!block) return;
  Count(0, SizeOf(block));
  std::free(static_cast<char*>(block) - kHeader);
}

}  // namespace vz_tool
