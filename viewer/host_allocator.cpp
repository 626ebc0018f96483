#include "viewer/host_allocator.h"

#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

namespace vz {
namespace {

void* HostAlloc(size_t size, SystemAllocator*) {
  const HostServices* host = g_viewer.hostServices;
  if (!host || !host->alloc) return nullptr;
  return host->alloc(host->userData, size);
}

void* HostRealloc(void* pointer, size_t size, SystemAllocator*) {
  const HostServices* host = g_viewer.hostServices;
  if (!host || !host->realloc) return nullptr;
  return host->realloc(host->userData, pointer, size);
}

void HostFree(void* pointer, SystemAllocator*) {
  const HostServices* host = g_viewer.hostServices;
  if (host && host->free) host->free(host->userData, pointer);
}

}  // namespace

void FillHostAllocator(SystemAllocator* allocator) {
  allocator->Alloc = HostAlloc;
  allocator->Realloc = HostRealloc;
  allocator->Free = HostFree;
}

}  // namespace vz

extern "C" void* ViewerAlloc(size_t size) {
  // Called from inside the host's renderGlyph: an exit must not unwind through
  // the host's code, so a failure is kept until the callback has returned.
  return vz::MemAllocForLibrary(size);
}
