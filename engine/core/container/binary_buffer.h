#ifndef VZ_ENGINE_CORE_CONTAINER_BINARY_BUFFER_H
#define VZ_ENGINE_CORE_CONTAINER_BINARY_BUFFER_H

// Growable byte buffer. Growth reallocates to what is needed plus the grow step
// (128 unless Reserve sets another), or to half as much again as the capacity
// when that is more, so that filling a large buffer stays linear. Sizes are computed in 64 bits and limited to
// INT32_MAX bytes; a growth that fails leaves the contents as they were and the
// operation returns false.

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

class BinaryBuffer {
 public:
  BinaryBuffer() = default;
  ~BinaryBuffer();
  BinaryBuffer(const BinaryBuffer&) = delete;
  BinaryBuffer& operator=(const BinaryBuffer&) = delete;

  uint8_t* GetBuffer() { return data_; }
  const uint8_t* GetBuffer() const { return data_; }
  int32_t GetSize() const { return length_; }
  int32_t GetLength() const { return length_; }
  int32_t GetCapacity() const { return capacity_; }
  int32_t GetGrowStep() const { return growStep_; }
  bool IsEmpty() const { return length_ == 0; }

  // A nonzero (positive) grow step replaces the stored one; when the capacity
  // is below size, grows to hold size bytes.
  bool Reserve(int32_t size, int32_t growStep = 0);
  // Makes room for extra bytes after the current ones (to the larger of
  // length + extra + grow step and 1.5 x the capacity when it is short).
  bool ExpandBuf(int32_t extra);
  // Appends size bytes (a null source appends size zero bytes).
  bool AppendBlock(const void* bytes, int32_t size);
  bool AppendByte(uint8_t byte);
  // Replaces the contents; size 0 only sets the length to 0.
  bool CopyData(const void* bytes, int32_t size);
  // Inserts size bytes at offset (cut to the length); a null source inserts zeros.
  bool InsertBlock(int32_t offset, const void* bytes, int32_t size);
  // Removes size bytes at offset (both cut to the contents).
  void Delete(int32_t offset, int32_t size);
  // Length 0, storage kept.
  void Clear() { length_ = 0; }
  // Sets the length directly; it must not exceed the capacity.
  bool SetLength(int32_t length);

  // A copy of the contents (empty when the copy cannot be made).
  ByteString GetByteString() const;
  ByteStringView AsView() const { return ByteStringView(data_, length_); }

  // Frees the old data and adopts data (from MemAlloc), length = capacity = size.
  void AttachData(uint8_t* data, int32_t size);
  // Forgets the data without freeing it (the caller has taken it).
  void DetachBuffer();
  // Adopts other's data and length, leaving other empty.
  void TakeOver(BinaryBuffer& other);

 private:
  int32_t growStep_ = 128;
  uint8_t* data_ = nullptr;
  int32_t length_ = 0;
  int32_t capacity_ = 0;
};

}  // namespace vz

#endif
