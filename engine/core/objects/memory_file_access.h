#ifndef VZ_ENGINE_CORE_OBJECTS_MEMORY_FILE_ACCESS_H
#define VZ_ENGINE_CORE_OBJECTS_MEMORY_FILE_ACCESS_H

// A FileAccess over a borrowed memory block.

#include <cstdint>

#include "engine/core/objects/file_access.h"

namespace vz {

class MemoryFileAccess : public FileAccess {
 public:
  MemoryFileAccess(const void* data, uint32_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  virtual ~MemoryFileAccess() = default;

  // A new heap object (for owners that Release it), or null.
  static MemoryFileAccess* Create(const void* data, uint32_t size);

  ByteString GetPath() override { return ByteString(); }
  uint32_t GetSize() override { return size_; }
  // Fails when offset + size goes past the block.
  int ReadAt(uint32_t offset, void* buffer, uint32_t size) override;
  // Deletes the object (never the block); only for objects made by Create.
  void Release() override;

  const uint8_t* GetData() const { return data_; }

 private:
  const uint8_t* data_;
  uint32_t size_;
};

}  // namespace vz

#endif
