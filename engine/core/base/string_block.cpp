/*
 * Keeps string contents in reference-counted blocks that are copied on write, for char and
 * char16_t units. A null data_ is the empty string; refs above 1 means shared, 1 a sole owner, and
 * below 0 a locked block, which is copied rather than shared. Writers work in place when refs is
 * at most 1 and the capacity suffices; otherwise they fill a new block and then drop their hold on
 * the old one. When a new block cannot be had and the call returns, the string is left empty.
 */
#include "engine/core/base/string_block.h"

#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {
void StringData::Release(StringData* data) {
  if (!data) return;
  // A locked block has a negative count, so it has one owner and is freed by its first release; a
  // shared one goes from 2 to 1 and stays.
  if (--data->refs <= 0) MemFree(data);
}

template <typename Unit>
int32_t StringBlock<Unit>::MeasureUnits(const Unit* units, int32_t limit) {
  if constexpr (sizeof(Unit) == 1) {
    const void* nul = std::memchr(units, 0, static_cast<size_t>(limit));
    return nul ? static_cast<int32_t>(static_cast<const Unit*>(nul) - units) : limit;
  }
  int32_t n = 0;
  while (n < limit && units[n] != 0) ++n;
  return n;
}

// ---- blocks ----

template <typename Unit>
StringData* StringBlock<Unit>::AllocData(int32_t n) {
  // Null stands for both an empty string and a failure, so callers need no separate case for n =
  // 0.
  if (n <= 0 || n > kMaxLength) return nullptr;
  void* memory = MemAllocEx(sizeof(StringData) + UnitBytes(n + 1), 0);
  if (!memory) return nullptr;
  StringData* data = static_cast<StringData*>(memory);
  data->refs = 1;
  // Length starts equal to capacity; a caller that wants spare room lowers it afterwards.
  data->length = n;
  data->capacity = n;
  UnitsOf(data)[n] = 0;
  return data;
}

// Clamps the range to the string: with length 10, first 8 and count 5, two units are copied. The
// new block's length also includes the extra units, which are left unfilled.
template <typename Unit>
StringData* StringBlock<Unit>::AllocCopy(int32_t count, int32_t first, int32_t extra) const {
  if (count < 0) count = 0;
  if (extra < 0) extra = 0;
  if (first < 0) first = 0;
  int32_t length = GetLength();
  if (first > length) first = length;
  if (count > length - first) count = length - first;
  if (static_cast<int64_t>(count) + extra > kMaxLength) return nullptr;
  StringData* data = AllocData(count + extra);
  if (data && count > 0) {
    std::memcpy(UnitsOf(data), UnitsOf(data_) + first, UnitBytes(count));
  }
  return data;
}

template <typename Unit>
void StringBlock<Unit>::ReleaseData() {
  StringData::Release(data_);
  data_ = nullptr;
}

// The new block is filled before the old one goes, so units may come from this block.
template <typename Unit>
void StringBlock<Unit>::AssignCopy(int32_t length, const Unit* units) {
  if (length <= 0 || !units) {
    ReleaseData();
    return;
  }
  // A locked block passes this test too, so its address stays the same while the text fits.
  // memmove is needed because units may overlap this very block.
  if (data_ && data_->refs <= 1 && data_->capacity >= length) {
    std::memmove(UnitsOf(data_), units, UnitBytes(length));
    data_->length = length;
    UnitsOf(data_)[length] = 0;
    return;
  }
  bool locked = data_ && data_->refs < 0;
  StringData* data = AllocData(length);
  if (data) {
    std::memcpy(UnitsOf(data), units, UnitBytes(length));
    if (locked) data->refs = kStringLocked;  // a grown locked block stays locked
  }
  ReleaseData();
  data_ = data;
}

// False means there is no block to write to: the string was empty or the copy failed.
template <typename Unit>
bool StringBlock<Unit>::CopyBeforeWrite() {
  if (!data_) return false;
  if (data_->refs <= 1) return true;
  StringData* data = AllocCopy(data_->length, 0, 0);
  // A plain decrement is enough: the count was above 1, so another owner still holds the block.
  --data_->refs;
  data_ = data;
  return data_ != nullptr;
}

template <typename Unit>
void StringBlock<Unit>::ConcatCopy(int32_t length1, const Unit* units1, int32_t length2,
                                   const Unit* units2) {
  StringData* data = nullptr;
  // Added in 64 bits, since two int32_t lengths could overflow; a result that is too long leaves
  // the string empty.
  if (static_cast<int64_t>(length1) + length2 <= kMaxLength) {
    data = AllocData(length1 + length2);
    if (data) {
      if (length1 > 0) std::memcpy(UnitsOf(data), units1, UnitBytes(length1));
      if (length2 > 0) {
        std::memcpy(UnitsOf(data) + length1, units2, UnitBytes(length2));
      }
    }
  }
  ReleaseData();
  data_ = data;
}

// ---- construction and assignment ----

template <typename Unit>
StringBlock<Unit>::StringBlock(const Unit* units, int32_t count) : data_(AllocData(count)) {
  if (data_) std::memcpy(UnitsOf(data_), units, UnitBytes(count));
}

template <typename Unit>
StringBlock<Unit>::StringBlock(const StringBlock& other) : data_(nullptr) {
  if (!other.data_) return;
  // The holder of a LockBuffer pointer can write to the block at any time, and sharing it would
  // let those writes show in the copy.
  if (other.data_->refs < 0) {
    data_ = other.AllocCopy(other.data_->length, 0, 0);
  } else {
    data_ = other.data_;
    ++data_->refs;
  }
}

template <typename Unit>
StringBlock<Unit>& StringBlock<Unit>::operator=(const StringBlock& other) {
  if (data_ == other.data_) return *this;
  // Copying the units keeps a locked target in its own block when they fit, and keeps a locked
  // source unshared.
  if ((data_ && data_->refs < 0) || (other.data_ && other.data_->refs < 0)) {
    AssignCopy(other.GetLength(), other.Units());
    return *this;
  }
  ReleaseData();
  data_ = other.data_;
  if (data_) ++data_->refs;
  return *this;
}

template <typename Unit>
StringBlock<Unit>& StringBlock<Unit>::operator=(StringBlock&& other) noexcept {
  if (this == &other || data_ == other.data_) return *this;
  // Taking over the other block would invalidate the pointer LockBuffer gave out, so a locked
  // target copies and the source keeps its text.
  if (data_ && data_->refs < 0) return *this = static_cast<const StringBlock&>(other);
  ReleaseData();
  data_ = other.data_;
  other.data_ = nullptr;
  return *this;
}

template <typename Unit>
void StringBlock<Unit>::SetAt(int32_t index, Unit unit) {
  if (index < 0 || index >= GetLength()) return;
  if (!CopyBeforeWrite()) return;
  UnitsOf(data_)[index] = unit;
}

// ---- appending ----

template <typename Unit>
void StringBlock<Unit>::ConcatInPlace(int32_t count, const Unit* units) {
  if (count <= 0 || !units) return;
  if (!data_) {
    data_ = AllocData(count);
    if (data_) std::memcpy(UnitsOf(data_), units, UnitBytes(count));
    return;
  }
  int32_t length = data_->length;
  // Appending a string to itself lands here with units inside this block.
  if (data_->refs <= 1 && static_cast<int64_t>(length) + count <= data_->capacity) {
    std::memmove(UnitsOf(data_) + length, units, UnitBytes(count));
    data_->length = length + count;
    UnitsOf(data_)[length + count] = 0;
    return;
  }
  bool locked = data_->refs < 0;
  if (data_->refs > 1) {
    // Copy-on-write of a shared string: the copy is exactly as long.
    ConcatCopy(length, UnitsOf(data_), count, units);
    return;
  }
  // A string of its own that grows by appending gets room for half as much
  // again, so that a long run of appends copies it only a few times over.
  const int64_t needed = static_cast<int64_t>(length) + count;
  if (needed > kMaxLength) {
    ReleaseData();
    return;
  }
  // With length 100 and 10 units to add, needed is 110 and room 160, so the next 50 units fit
  // without a new block.
  int64_t room = needed + length / 2;
  if (room > kMaxLength) room = kMaxLength;
  StringData* data = AllocData(static_cast<int32_t>(room));
  if (data) {
    // The units may lie in the old block: it goes only after the copy.
    std::memcpy(UnitsOf(data), UnitsOf(data_), UnitBytes(length));
    std::memcpy(UnitsOf(data) + length, units, UnitBytes(count));
    // AllocData set the length to the whole room; only the needed part is text.
    data->length = static_cast<int32_t>(needed);
    UnitsOf(data)[needed] = 0;
    if (locked) data->refs = kStringLocked;
  }
  ReleaseData();
  data_ = data;
}

// ---- substrings ----

template <typename Unit>
StringBlock<Unit> StringBlock<Unit>::Mid(int32_t first, int32_t count) const {
  int32_t length = GetLength();
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= length || count == 0) return StringBlock();
  if (count > length - first) count = length - first;
  // The whole string is returned through the copy constructor, which shares the block unless it is
  // locked.
  if (first == 0 && count == length) return *this;
  StringBlock part;
  part.data_ = AllocCopy(count, first, 0);
  return part;
}

template <typename Unit>
StringBlock<Unit> StringBlock<Unit>::Right(int32_t count) const {
  int32_t length = GetLength();
  if (count <= 0) return StringBlock();
  if (count >= length) return *this;
  return Mid(length - count, count);
}

// ---- direct buffer access ----

template <typename Unit>
Unit* StringBlock<Unit>::GetBuffer(int32_t n) {
  if (n < 0) n = 0;
  if (!data_) {
    if (n == 0) return nullptr;
    data_ = AllocData(n);
    if (!data_) return nullptr;
    data_->length = 0;
    UnitsOf(data_)[0] = 0;
    return UnitsOf(data_);
  }
  if (data_->refs <= 1 && data_->capacity >= n) return UnitsOf(data_);
  int32_t length = data_->length;
  // A shared block is copied even for a small n, and never to less than its present length, so no
  // text is cut off.
  StringData* data = AllocData(n > length ? n : length);
  if (data) {
    std::memcpy(UnitsOf(data), UnitsOf(data_), UnitBytes(length + 1));
    data->length = length;
    if (data_->refs < 0) data->refs = kStringLocked;  // a grown locked block stays locked
  }
  ReleaseData();
  data_ = data;
  return data_ ? UnitsOf(data_) : nullptr;
}

template <typename Unit>
void StringBlock<Unit>::ReleaseBuffer(int32_t newLength) {
  if (!data_) return;
  if (!CopyBeforeWrite()) return;
  // A negative length means the text ends at its first zero. The search runs to the capacity, as
  // the stored length predates the caller's writes.
  if (newLength < 0) newLength = MeasureUnits(UnitsOf(data_), data_->capacity);
  if (newLength > data_->capacity) newLength = data_->capacity;
  if (newLength == 0) {
    ReleaseData();
    return;
  }
  data_->length = newLength;
  UnitsOf(data_)[newLength] = 0;
}

template <typename Unit>
Unit* StringBlock<Unit>::LockBuffer() {
  if (!data_) return nullptr;
  // Asking for 0 units only makes the block unshared; marking a shared one as locked would lose
  // the count of its other owners.
  Unit* units = GetBuffer(0);
  if (!units) return nullptr;
  data_->refs = kStringLocked;
  return units;
}

// The member templates are defined in this file, so the unit types used elsewhere must be
// instantiated here to link.
template class StringBlock<char>;
template class StringBlock<char16_t>;

}  // namespace vz
