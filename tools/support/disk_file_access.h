#ifndef VZ_TOOLS_SUPPORT_DISK_FILE_ACCESS_H
#define VZ_TOOLS_SUPPORT_DISK_FILE_ACCESS_H

// A FileAccess that reads from an open file at each request, so that opening a
// document costs what the engine keeps, not the size of the file. Tools and
// benchmarks use it; the viewer core reads through the host's callbacks.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/objects/file_access.h"

namespace vz {

class DiskFileAccess : public FileAccess {
 public:
  // A new object over the file at path, or null when it cannot be opened for
  // reading, is not a regular file, or is too large for the engine's 32-bit
  // offsets. Release closes it.
  static DiskFileAccess* Open(const char* path);

  ByteString GetPath() override { return path_; }
  uint32_t GetSize() override { return size_; }
  // Fails when offset + size goes past the end of the file or the read fails.
  int ReadAt(uint32_t offset, void* buffer, uint32_t size) override;
  void Release() override;

  DiskFileAccess(int descriptor, uint32_t size, const ByteString& path)
      : descriptor_(descriptor), size_(size), path_(path) {}
  virtual ~DiskFileAccess();

 private:
  int descriptor_;
  uint32_t size_;
  ByteString path_;
};

}  // namespace vz

#endif
