#ifndef VZ_VIEWER_HOST_FILE_ACCESS_H
#define VZ_VIEWER_HOST_FILE_ACCESS_H

#include "engine/core/objects/file_access.h"

namespace vz {

// The engine's file reads over the host's seekFile and readFile callbacks on
// the host's open document file. No data of its own; one object serves every
// document until the core shuts down, so Release does nothing.
class HostFileAccess final : public FileAccess {
 public:
  HostFileAccess() = default;
  ~HostFileAccess() = default;

  ByteString GetPath() override;
  // The position at the end of the file; 0 when the host cannot tell.
  uint32_t GetSize() override;
  // Nonzero only when all size bytes were read at offset: a short read at the
  // end of a truncated file is a failure.
  int ReadAt(uint32_t offset, void* buffer, uint32_t size) override;
  void Release() override {}
};

}  // namespace vz

#endif
