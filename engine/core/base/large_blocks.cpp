#include "engine/core/base/large_blocks.h"

#include <cstdint>
#include <cstdlib>

// The sanitizers must see every block, so their builds keep the C heap.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define VZ_SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VZ_SANITIZED_BUILD 1
#endif

// Only where address space is plentiful: a 32-bit process cannot spare the
// alignment slack.
#if defined(__linux__) && !defined(_WIN32) && UINTPTR_MAX > 0xFFFFFFFFu && !defined(VZ_SANITIZED_BUILD)
#define VZ_LARGE_BLOCKS 1
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vz {

#if defined(VZ_LARGE_BLOCKS)

namespace {

constexpr uintptr_t kHugePageSize = uintptr_t{2} << 20;
// Keeps the size arithmetic below far from overflow.
constexpr size_t kMaxLargeBlockSize = SIZE_MAX / 4;

struct Mapping {
  uintptr_t address;
  size_t size;
};

// The live large blocks: few at a time, since each is megabytes.
Mapping* g_mappings = nullptr;
size_t g_count = 0;
size_t g_capacity = 0;

// The last block freed, kept for the next request as the C heap keeps freed
// memory: decoding one stream after another then reuses pages the kernel has
// already supplied instead of faulting in fresh ones each time.
constexpr size_t kMaxSpareSize = size_t{64} << 20;
Mapping g_spare = {0, 0};

size_t RoundToPages(size_t size) {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t rounded = (size + page - 1) & ~(page - 1);
  return rounded ? rounded : page;
}

Mapping* Find(const void* block) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(block);
  if (!address || (address & (kHugePageSize - 1)) != 0) return nullptr;
  for (size_t i = 0; i < g_count; ++i) {
    if (g_mappings[i].address == address) return &g_mappings[i];
  }
  return nullptr;
}

bool Remember(uintptr_t address, size_t size) {
  if (g_count == g_capacity) {
    const size_t capacity = g_capacity ? g_capacity * 2 : 16;
    void* grown = std::realloc(g_mappings, capacity * sizeof(Mapping));
    if (!grown) return false;
    g_mappings = static_cast<Mapping*>(grown);
    g_capacity = capacity;
  }
  g_mappings[g_count++] = Mapping{address, size};
  return true;
}

void Forget(Mapping* mapping) { *mapping = g_mappings[--g_count]; }

void Unmap(const Mapping& mapping) {
  if (mapping.address) munmap(reinterpret_cast<void*>(mapping.address), mapping.size);
}

// size bytes of fresh memory starting on a huge-page boundary (the slack
// around them given back), or 0.
uintptr_t MapAligned(size_t size) {
  const size_t padded = size + kHugePageSize;
  void* raw = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return 0;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t start = (begin + kHugePageSize - 1) & ~(kHugePageSize - 1);
  if (start > begin) munmap(raw, start - begin);
  const uintptr_t end = begin + padded;
  if (end > start + size) munmap(reinterpret_cast<void*>(start + size), end - (start + size));
  return start;
}

void AdviseHugePages(uintptr_t address, size_t size) {
#if defined(MADV_HUGEPAGE)
  // Only advice: without it the block is still good, in 4 KiB pages.
  madvise(reinterpret_cast<void*>(address), size, MADV_HUGEPAGE);
#else
  (void)address;
  (void)size;
#endif
}

}  // namespace

void* LargeBlockAlloc(size_t size) {
  if (size < kLargeBlockSize || size > kMaxLargeBlockSize) return nullptr;
  if (g_spare.address) {
    const Mapping spare = g_spare;
    g_spare = Mapping{0, 0};
    if (!Remember(spare.address, spare.size)) {
      Unmap(spare);
    } else if (void* block = LargeBlockRealloc(reinterpret_cast<void*>(spare.address), size)) {
      return block;
    } else {
      Forget(Find(reinterpret_cast<void*>(spare.address)));
      Unmap(spare);
    }
  }
  const size_t mapped = RoundToPages(size);
  const uintptr_t address = MapAligned(mapped);
  if (!address) return nullptr;
  if (!Remember(address, mapped)) {
    munmap(reinterpret_cast<void*>(address), mapped);
    return nullptr;
  }
  AdviseHugePages(address, mapped);
  return reinterpret_cast<void*>(address);
}

bool IsLargeBlock(const void* block) { return Find(block) != nullptr; }

size_t LargeBlockSize(const void* block) {
  const Mapping* mapping = Find(block);
  return mapping ? mapping->size : 0;
}

void* LargeBlockRealloc(void* block, size_t size) {
  Mapping* mapping = Find(block);
  if (!mapping || size > kMaxLargeBlockSize) return nullptr;
  const size_t mapped = RoundToPages(size);
  if (mapped <= mapping->size) {
    if (mapped < mapping->size) {
      munmap(reinterpret_cast<void*>(mapping->address + mapped), mapping->size - mapped);
      mapping->size = mapped;
    }
    return block;
  }
  // In place where the address space after the block is free; the grown
  // part keeps the block's advice.
  if (mremap(block, mapping->size, mapped, 0) != MAP_FAILED) {
    mapping->size = mapped;
    return block;
  }
  // Else the pages move to a new boundary: page tables change, bytes do not.
  const uintptr_t target = MapAligned(mapped);
  if (!target) return nullptr;
  void* moved = mremap(block, mapping->size, mapped, MREMAP_MAYMOVE | MREMAP_FIXED,
                       reinterpret_cast<void*>(target));
  if (moved == MAP_FAILED) {
    munmap(reinterpret_cast<void*>(target), mapped);
    return nullptr;
  }
  mapping->address = target;
  mapping->size = mapped;
  AdviseHugePages(target, mapped);
  return moved;
}

void LargeBlockFree(void* block) {
  Mapping* mapping = Find(block);
  if (!mapping) return;
  const Mapping freed = *mapping;
  Forget(mapping);
  if (freed.size > kMaxSpareSize) {
    Unmap(freed);
    return;
  }
  Unmap(g_spare);
  g_spare = freed;
}

#else

void* LargeBlockAlloc(size_t) { return nullptr; }
bool IsLargeBlock(const void*) { return false; }
void* LargeBlockRealloc(void*, size_t) { return nullptr; }
size_t LargeBlockSize(const void*) { return 0; }
void LargeBlockFree(void*) {}

#endif

}  // namespace vz
