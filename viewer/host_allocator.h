#ifndef VZ_VIEWER_HOST_ALLOCATOR_H
#define VZ_VIEWER_HOST_ALLOCATOR_H

#include "engine/core/base/memory.h"

namespace vz {

// Fills the SystemAllocator record over the host's alloc, realloc and free
// callbacks of the current HostServices. A null block for a real request goes
// back to the memory manager, whose out-of-memory handler decides whether to
// unwind.
void FillHostAllocator(SystemAllocator* allocator);

}  // namespace vz

#endif
