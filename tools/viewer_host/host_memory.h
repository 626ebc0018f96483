#ifndef VZ_TOOLS_VIEWER_HOST_HOST_MEMORY_H
#define VZ_TOOLS_VIEWER_HOST_HOST_MEMORY_H

// The host's allocator for the viewer core: malloc with a size header, so that
// the bytes the core holds, and their peak, are known.

#include <cstddef>

namespace vz_tool {

class HostMemory {
 public:
  void* Alloc(size_t size);
  void* Realloc(void* block, size_t size);
  void Free(void* block);

  size_t LiveBytes() const { return live_; }
  size_t PeakBytes() const { return peak_; }

 private:
  void Count(size_t added, size_t removed);

  size_t live_ = 0;
  size_t peak_ = 0;
};

}  // namespace vz_tool

#endif
