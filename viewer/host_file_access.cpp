/*
 * Serves the engine's document reads through the current host's seekFile and readFile callbacks,
 * looked up afresh on each call. A read of one or more bytes seeks first, so it does not depend on
 * where an earlier call left the position.
 */
#include "viewer/host_file_access.h"

#include <climits>

#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

namespace vz {

ByteString HostFileAccess::GetPath() { return ByteString(); }

uint32_t HostFileAccess::GetSize() {
  const HostServices* host = g_viewer.hostServices;
  if (!host || !host->seekFile) return 0;
  const int32_t end = host->seekFile(host->userData, 0, 2);
  return end > 0 ? static_cast<uint32_t>(end) : 0;
}

int HostFileAccess::ReadAt(uint32_t offset, void* buffer, uint32_t size) {
  const HostServices* host = g_viewer.hostServices;
  if (!host || !host->seekFile || !host->readFile) return 0;
  // The host seeks with a signed 32-bit offset and reports a signed count.
  if (offset > static_cast<uint32_t>(INT32_MAX) || size > static_cast<uint32_t>(INT32_MAX))
    return 0;
  if (size == 0) return offset <= GetSize() ? 1 : 0;
  if (!buffer) return 0;
  if (host->seekFile(host->userData, static_cast<int32_t>(offset), 0) !=
      static_cast<int32_t>(offset))
    return 0;
  // Stays 0 if the callback leaves the count alone, which then counts as a failed read.
  int32_t n = 0;
  host->readFile(host->userData, buffer, size, &n);
  return n == static_cast<int32_t>(size) ? 1 : 0;
}

}  // namespace vz
