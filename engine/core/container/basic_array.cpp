/*
 * Implements an untyped array whose element size is fixed at construction, with units moved and
 * cleared as raw bytes. SetSize is where storage is allocated and grown; InsertSpaceAt builds on
 * it, and Append builds on InsertSpaceAt, so the limits and the zeroing of new units are settled
 * in one place. Growth may move the block, so addresses obtained earlier must not be kept across
 * it.
 */
#include "engine/core/container/basic_array.h"

#include <climits>
#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {
namespace {

constexpr int64_t kMaxBytes = INT32_MAX;

}  // namespace

BasicArray::BasicArray(int32_t unitSize) : unitSize_(unitSize > 0 ? unitSize : 1) {}

BasicArray::~BasicArray() { MemFree(data_); }

// The first allocation is exactly n units, whatever the grow-by; the step matters only once a
// block has to grow. Shrinking to a nonzero size keeps the capacity.
bool BasicArray::SetSize(int32_t n, int32_t growBy) {
  if (growBy != -1) growBy_ = growBy > 0 ? growBy : 0;
  if (n < 0) return false;
  if (n == 0) {
    MemFree(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
    return true;
  }
  const int64_t unit = unitSize_;
  if (!data_) {
    int64_t bytes = static_cast<int64_t>(n) * unit;
    if (bytes > kMaxBytes) return false;
    uint8_t* block = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(bytes)));
    if (!block) return false;
    std::memset(block, 0, static_cast<size_t>(bytes));
    data_ = block;
    size_ = capacity_ = n;
    return true;
  }
  if (n <= capacity_) {
    // Units dropped by an earlier shrink or RemoveAt still hold their old bytes, so they are
    // cleared as they come back into use.
    if (n > size_) {
      std::memset(data_ + size_ * unit, 0, static_cast<size_t>((n - size_) * unit));
    }
    size_ = n;
    return true;
  }
  int64_t step = growBy_;
  if (step == 0) {
    // For example, a full array of 100 units asked for 101 steps by 12 and gets room for 112.
    step = size_ / 8;
    if (step < 4) step = 4;
    if (step > 1024) step = 1024;
  }
  int64_t newCapacity = static_cast<int64_t>(capacity_) + step;
  if (newCapacity < n) newCapacity = n;
  if (newCapacity * unit > kMaxBytes) {
    // The step would pass the limit; settle for exactly what is asked.
    newCapacity = n;
    if (newCapacity * unit > kMaxBytes) return false;
  }
  uint8_t* block =
      static_cast<uint8_t*>(MemRealloc(data_, static_cast<size_t>(newCapacity * unit), 0));
  if (!block) return false;
  std::memset(block + size_ * unit, 0, static_cast<size_t>((newCapacity - size_) * unit));
  data_ = block;
  capacity_ = static_cast<int32_t>(newCapacity);
  size_ = n;
  return true;
}

void* BasicArray::InsertSpaceAt(int32_t index, int32_t count) {
  if (index < 0 || count < 0) return nullptr;
  // Nothing is inserted for a count of 0, and the result is null when index is at or past the end,
  // although nothing failed.
  if (count == 0) return index < size_ ? data_ + static_cast<int64_t>(index) * unitSize_ : nullptr;
  const int64_t unit = unitSize_;
  if (index < size_) {
    int32_t oldSize = size_;
    if (static_cast<int64_t>(oldSize) + count > INT32_MAX) return nullptr;
    if (!SetSize(oldSize + count)) return nullptr;
    // Inserting 3 units at index 2 of 5 moves units 2 to 4 up to 5 to 7. Units 2 to 4 still hold
    // their old bytes after that, hence the clearing.
    std::memmove(data_ + (index + count) * unit, data_ + index * unit,
                 static_cast<size_t>((oldSize - index) * unit));
    std::memset(data_ + index * unit, 0, static_cast<size_t>(count * unit));
  } else {
    if (static_cast<int64_t>(index) + count > INT32_MAX) return nullptr;
    if (!SetSize(index + count)) return nullptr;
  }
  return data_ + index * unit;
}

void BasicArray::RemoveAt(int32_t index, int32_t count) {
  if (index < 0 || index >= size_ || count <= 0) return;
  // Removing 9 units at index 7 of 10 is cut to 3, which leaves no tail to move. The capacity
  // stays as it was.
  if (count > size_ - index) count = size_ - index;
  const int64_t unit = unitSize_;
  int32_t after = size_ - index - count;
  if (after > 0) {
    std::memmove(data_ + index * unit, data_ + (index + count) * unit,
                 static_cast<size_t>(after * unit));
  }
  size_ -= count;
}

bool BasicArray::Append(const BasicArray& other) {
  if (other.unitSize_ != unitSize_) return false;
  // Returns early because InsertSpaceAt gives null for a count of 0 at the end, which would look
  // like a failure.
  if (other.size_ == 0) return true;
  // Appending to itself needs the old size saved, since InsertSpaceAt changes other.size_ too:
  // with 4 units, the general path would copy 8 into room for 4. data_ is read after the growth
  // because the block may have moved.
  if (&other == this) {
    int32_t n = size_;
    if (static_cast<int64_t>(n) * 2 > INT32_MAX) return false;
    void* slot = InsertSpaceAt(n, n);
    if (!slot) return false;
    std::memcpy(slot, data_, static_cast<size_t>(static_cast<int64_t>(n) * unitSize_));
    return true;
  }
  if (static_cast<int64_t>(size_) + other.size_ > INT32_MAX) return false;
  void* slot = InsertSpaceAt(size_, other.size_);
  if (!slot) return false;
  std::memcpy(slot, other.data_, static_cast<size_t>(static_cast<int64_t>(other.size_) * unitSize_));
  return true;
}

void* BasicArray::GetAt(int32_t index) {
  if (index < 0 || index >= size_) return nullptr;
  return data_ + static_cast<int64_t>(index) * unitSize_;
}

const void* BasicArray::GetAt(int32_t index) const {
  if (index < 0 || index >= size_) return nullptr;
  return data_ + static_cast<int64_t>(index) * unitSize_;
}

// Returns null if there was no storage. The array stays usable, and the next SetSize allocates a
// new block.
void* BasicArray::Detach() {
  void* block = data_;
  data_ = nullptr;
  size_ = capacity_ = 0;
  return block;
}

}  // namespace vz
