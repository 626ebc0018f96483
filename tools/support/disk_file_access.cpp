/*
 * Serves byte ranges of a regular file to the engine on demand. Open checks the file and fixes its
 * size, ReadAt tests each request against that size, and Release destroys the object, whose
 * destructor closes the descriptor.
 */
#include "tools/support/disk_file_access.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/base/memory.h"

// Offsets and sizes past 2 GiB need the large-file interface on 32-bit hosts.
static_assert(sizeof(off_t) >= 8, "build the tools with _FILE_OFFSET_BITS=64");

namespace vz {

DiskFileAccess* DiskFileAccess::Open(const char* path) {
  if (!path) return nullptr;
  const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat info;
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      static_cast<uint64_t>(info.st_size) > UINT32_MAX) {
    ::close(descriptor);
    return nullptr;
  }
  DiskFileAccess* file =
      New<DiskFileAccess>(descriptor, static_cast<uint32_t>(info.st_size), ByteString(path));
  // No object took over the descriptor, so it is closed here.
  if (!file) ::close(descriptor);
  return file;
}

DiskFileAccess::~DiskFileAccess() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

int DiskFileAccess::ReadAt(uint32_t offset, void* buffer, uint32_t size) {
  // The sum is made in 64 bits: offset 4294967295 plus size 2 would wrap to 1 in 32 bits and pass.
  if (static_cast<uint64_t>(offset) + size > size_) return 0;
  if (size == 0) return 1;
  if (!buffer) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  off_t position = static_cast<off_t>(offset);
  // pread may return fewer bytes than asked, so the loop continues until the request is filled.
  while (size > 0) {
    const ssize_t n = ::pread(descriptor_, out, size, position);
    if (n < 0 && errno == EINTR) continue;
    // An error, or a file that shrank since it was opened.
    if (n <= 0) return 0;
    out += n;
    position += n;
    size -= static_cast<uint32_t>(n);
  }
  return 1;
}

void DiskFileAccess::Release() { Delete(this); }

}  // namespace vz
