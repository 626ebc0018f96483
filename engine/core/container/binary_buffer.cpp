/*
 * Implements a byte buffer that owns one heap block and tracks the length in use apart from the
 * capacity. Operations that need room go through ExpandBuf, which changes the capacity but not the
 * length; the callers then write their bytes and move the length. AttachData, DetachBuffer and
 * TakeOver pass ownership of the block in and out.
 */
#include "engine/core/container/binary_buffer.h"

#include <climits>
#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {

BinaryBuffer::~BinaryBuffer() { MemFree(data_); }

bool BinaryBuffer::Reserve(int32_t size, int32_t growStep) {
  if (growStep > 0) growStep_ = growStep;
  // The length is at most the capacity, so size exceeds the length here and the amount passed on
  // is positive.
  if (capacity_ < size) return ExpandBuf(size - length_);
  return true;
}

bool BinaryBuffer::ExpandBuf(int32_t extra) {
  if (extra <= 0) return extra == 0;
  int64_t need = static_cast<int64_t>(length_) + extra;
  if (need > INT32_MAX) return false;
  if (capacity_ >= need) return true;
  // A full buffer of 100 with the step of 128 that needs one more byte grows to 229, as 150 is
  // less. At 1000 the half wins, giving 1500 over 1129. Cutting to INT32_MAX still leaves enough,
  // since need was checked against it.
  int64_t newCapacity = need + growStep_;
  // Half the buffer at least, so that a buffer filled byte by byte is copied
  // only a few times over, not once every grow step.
  const int64_t geometric = static_cast<int64_t>(capacity_) + capacity_ / 2;
  if (newCapacity < geometric) newCapacity = geometric;
  if (newCapacity > INT32_MAX) newCapacity = INT32_MAX;
  uint8_t* block = static_cast<uint8_t*>(MemRealloc(data_, static_cast<size_t>(newCapacity), 0));
  if (!block) return false;
  data_ = block;
  capacity_ = static_cast<int32_t>(newCapacity);
  return true;
}

bool BinaryBuffer::AppendBlock(const void* bytes, int32_t size) {
  if (size <= 0) return size == 0;
  if (!ExpandBuf(size)) return false;
  if (bytes) {
    std::memmove(data_ + length_, bytes, static_cast<size_t>(size));
  } else {
    std::memset(data_ + length_, 0, static_cast<size_t>(size));
  }
  length_ += size;
  return true;
}

bool BinaryBuffer::AppendByte(uint8_t byte) {
  if (length_ >= capacity_ && !ExpandBuf(1)) return false;
  data_[length_++] = byte;
  return true;
}

bool BinaryBuffer::CopyData(const void* bytes, int32_t size) {
  if (size < 0) return false;
  if (size == 0) {
    length_ = 0;
    return true;
  }
  // ExpandBuf counts from the current length, so subtracting it makes the need exactly size,
  // although the old contents are about to be replaced.
  if (capacity_ < size && !ExpandBuf(size - length_)) return false;
  if (bytes) {
    std::memmove(data_, bytes, static_cast<size_t>(size));
  } else {
    std::memset(data_, 0, static_cast<size_t>(size));
  }
  length_ = size;
  return true;
}

bool BinaryBuffer::InsertBlock(int32_t offset, const void* bytes, int32_t size) {
  if (size <= 0) return size == 0;
  if (offset < 0) offset = 0;
  if (offset > length_) offset = length_;
  // The source may lie inside this buffer, which ExpandBuf can move.
  if (bytes && data_ && static_cast<const uint8_t*>(bytes) >= data_ &&
      static_cast<const uint8_t*>(bytes) < data_ + capacity_) {
    return false;
  }
  if (!ExpandBuf(size)) return false;
  // Inserting 3 bytes at offset 4 of 10 moves the 6 tail bytes to offset 7, then fills 4 to 6. The
  // ranges can overlap, which calls for memmove.
  std::memmove(data_ + offset + size, data_ + offset, static_cast<size_t>(length_ - offset));
  if (bytes) {
    std::memcpy(data_ + offset, bytes, static_cast<size_t>(size));
  } else {
    std::memset(data_ + offset, 0, static_cast<size_t>(size));
  }
  length_ += size;
  return true;
}

void BinaryBuffer::Delete(int32_t offset, int32_t size) {
  if (offset < 0 || offset >= length_ || size <= 0) return;
  // Compared by subtraction because offset + size could overflow. Deleting 9 bytes at offset 6 of
  // 10 is cut to 4 and leaves a length of 6.
  if (size > length_ - offset) size = length_ - offset;
  std::memmove(data_ + offset, data_ + offset + size,
               static_cast<size_t>(length_ - offset - size));
  length_ -= size;
}

// Bytes between the old and new length are not initialised here; a caller that extends the length
// writes them itself, as CommitOutput's callers do.
bool BinaryBuffer::SetLength(int32_t length) {
  if (length < 0 || length > capacity_) return false;
  length_ = length;
  return true;
}

ByteString BinaryBuffer::GetByteString() const { return ByteString(data_, length_); }

void BinaryBuffer::AttachData(uint8_t* data, int32_t size) {
  // Attaching the block already held must not free it. A null data frees the block and leaves the
  // buffer empty, which is how ReleaseScratch gives memory back.
  if (data != data_) MemFree(data_);
  data_ = data;
  length_ = capacity_ = data && size > 0 ? size : 0;
}

void BinaryBuffer::DetachBuffer() {
  data_ = nullptr;
  length_ = capacity_ = 0;
}

void BinaryBuffer::TakeOver(BinaryBuffer& other) {
  if (&other == this) return;
  // AttachData sets the capacity to the length passed, so the real capacity is restored
  // afterwards. The other buffer must then forget the block, or both destructors would free it.
  AttachData(other.data_, other.length_);
  // The block really holds the other's capacity.
  if (data_) capacity_ = other.capacity_;
  other.DetachBuffer();
}

}  // namespace vz
