#ifndef VZ_ENGINE_CORE_OBJECTS_FILE_ACCESS_H
#define VZ_ENGINE_CORE_OBJECTS_FILE_ACCESS_H

// The interface through which every byte of a document file is read.

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

class FileAccess {
 public:
  // A name or path of the file (may be empty).
  virtual ByteString GetPath() = 0;
  virtual uint32_t GetSize() = 0;
  // Reads size bytes at the absolute offset; nonzero on success, 0 on failure
  // (nothing is read past the end of the file).
  virtual int ReadAt(uint32_t offset, void* buffer, uint32_t size) = 0;
  // Gives the object up (an implementation may destroy itself).
  virtual void Release() = 0;

 protected:
  // Not deleted through this interface: Release ends its life.
  ~FileAccess() = default;
};

}  // namespace vz

#endif
