#include "engine/core/base/byte_string.h"

#include <climits>
#include <cstdio>

#include "engine/core/base/memory.h"

namespace vz {
namespace {

// Largest length a block may have: header, bytes and terminator stay within int32.
constexpr int32_t kMaxByteLength = INT32_MAX - static_cast<int32_t>(sizeof(StringData)) - 8;

int32_t BoundedLength(const char* bytes, int32_t limit) {
  const void* nul = std::memchr(bytes, 0, static_cast<size_t>(limit));
  return nul ? static_cast<int32_t>(static_cast<const char*>(nul) - bytes) : limit;
}

}  // namespace

void StringData::Release(StringData* data) {
  if (!data) return;
  if (--data->refs <= 0) MemFree(data);
}

// ---- ByteStringView ----

int ByteStringView::Compare(ByteStringView other) const {
  int32_t common = length_ < other.length_ ? length_ : other.length_;
  if (common > 0) {
    int result = std::memcmp(data_, other.data_, static_cast<size_t>(common));
    if (result != 0) return result < 0 ? -1 : 1;
  }
  if (length_ == other.length_) return 0;
  return length_ < other.length_ ? -1 : 1;
}

uint32_t ByteStringView::GetID(int32_t start) const {
  if (start < 0) start = 0;
  if (length_ == 0 || start >= length_) return 0;
  int32_t n = length_ - start;
  if (n > 4) n = 4;
  uint32_t id = 0;
  for (int32_t i = 0; i < n; ++i) id = id << 8 | static_cast<uint8_t>(data_[start + i]);
  return id << (8 * (4 - n));
}

const uint8_t* FindBytes(const uint8_t* range, int32_t rangeLength, const uint8_t* pattern,
                         int32_t patternLength) {
  if (!range || !pattern || patternLength <= 0 || patternLength > rangeLength) return nullptr;
  const uint8_t first = pattern[0];
  for (int32_t p = 0; p <= rangeLength - patternLength; ++p) {
    if (range[p] != first) continue;
    if (std::memcmp(range + p + 1, pattern + 1, static_cast<size_t>(patternLength - 1)) == 0) {
      return range + p;
    }
  }
  return nullptr;
}

// ---- ByteString: blocks ----

StringData* ByteString::AllocData(int32_t n) {
  if (n <= 0 || n > kMaxByteLength) return nullptr;
  void* memory = MemAllocEx(sizeof(StringData) + static_cast<size_t>(n) + 1, 0);
  if (!memory) return nullptr;
  StringData* data = static_cast<StringData*>(memory);
  data->refs = 1;
  data->length = n;
  data->capacity = n;
  data->Bytes()[n] = 0;
  return data;
}

StringData* ByteString::AllocCopy(int32_t count, int32_t first, int32_t extra) const {
  if (count < 0) count = 0;
  if (extra < 0) extra = 0;
  if (first < 0) first = 0;
  int32_t length = GetLength();
  if (first > length) first = length;
  if (count > length - first) count = length - first;
  if (static_cast<int64_t>(count) + extra > kMaxByteLength) return nullptr;
  StringData* data = AllocData(count + extra);
  if (data && count > 0) std::memcpy(data->Bytes(), data_->Bytes() + first, count);
  return data;
}

void ByteString::ReleaseData() {
  StringData::Release(data_);
  data_ = nullptr;
}

void ByteString::Empty() { ReleaseData(); }

// Writes in place when the block is unique or locked and large enough; else the
// new block is filled before the old one goes, so bytes may come from this string.
void ByteString::AssignCopy(int32_t length, const char* bytes) {
  if (length <= 0 || !bytes) {
    ReleaseData();
    return;
  }
  if (data_ && data_->refs <= 1 && data_->capacity >= length) {
    std::memmove(data_->Bytes(), bytes, static_cast<size_t>(length));
    data_->length = length;
    data_->Bytes()[length] = 0;
    return;
  }
  bool locked = data_ && data_->refs < 0;
  StringData* data = AllocData(length);
  if (data) {
    std::memcpy(data->Bytes(), bytes, static_cast<size_t>(length));
    if (locked) data->refs = kStringLocked;  // a grown locked block stays locked
  }
  ReleaseData();
  data_ = data;
}

bool ByteString::CopyBeforeWrite() {
  if (!data_) return false;
  if (data_->refs <= 1) return true;
  StringData* data = AllocCopy(data_->length, 0, 0);
  --data_->refs;
  data_ = data;
  return data_ != nullptr;
}

void ByteString::ConcatCopy(int32_t length1, const char* bytes1, int32_t length2,
                            const char* bytes2) {
  StringData* data = nullptr;
  if (static_cast<int64_t>(length1) + length2 <= kMaxByteLength) {
    data = AllocData(length1 + length2);
    if (data) {
      if (length1 > 0) std::memcpy(data->Bytes(), bytes1, static_cast<size_t>(length1));
      if (length2 > 0) std::memcpy(data->Bytes() + length1, bytes2, static_cast<size_t>(length2));
    }
  }
  ReleaseData();
  data_ = data;
}

// ---- ByteString: construction and assignment ----

ByteString::ByteString(const char* text, int32_t length) : data_(nullptr) {
  if (!text) return;
  if (length < 0) {
    size_t measured = std::strlen(text);
    if (measured > static_cast<size_t>(kMaxByteLength)) return;
    length = static_cast<int32_t>(measured);
  }
  data_ = AllocData(length);
  if (data_) std::memcpy(data_->Bytes(), text, static_cast<size_t>(length));
}

ByteString::ByteString(const uint8_t* bytes, int32_t length)
    : ByteString(ByteStringView(bytes, length)) {}

ByteString::ByteString(char c) : data_(AllocData(1)) {
  if (data_) data_->Bytes()[0] = c;
}

ByteString::ByteString(const ByteString& other) : data_(nullptr) {
  if (!other.data_) return;
  if (other.data_->refs < 0) {
    data_ = other.AllocCopy(other.data_->length, 0, 0);
  } else {
    data_ = other.data_;
    ++data_->refs;
  }
}

ByteString::ByteString(ByteStringView view) : data_(AllocData(view.GetLength())) {
  if (data_) std::memcpy(data_->Bytes(), view.data(), static_cast<size_t>(view.GetLength()));
}

ByteString::ByteString(ByteStringView a, ByteStringView b) : data_(nullptr) {
  ConcatCopy(a.GetLength(), a.data(), b.GetLength(), b.data());
}

ByteString& ByteString::operator=(const char* text) {
  if (!text) {
    ReleaseData();
    return *this;
  }
  size_t measured = std::strlen(text);
  if (measured > static_cast<size_t>(kMaxByteLength)) {
    ReleaseData();
    return *this;
  }
  AssignCopy(static_cast<int32_t>(measured), text);
  return *this;
}

ByteString& ByteString::operator=(ByteStringView view) {
  AssignCopy(view.GetLength(), view.data());
  return *this;
}

ByteString& ByteString::operator=(const ByteString& other) {
  if (data_ == other.data_) return *this;
  if ((data_ && data_->refs < 0) || (other.data_ && other.data_->refs < 0)) {
    AssignCopy(other.GetLength(), other.data_ ? other.data_->Bytes() : nullptr);
    return *this;
  }
  ReleaseData();
  data_ = other.data_;
  if (data_) ++data_->refs;
  return *this;
}

ByteString& ByteString::operator=(ByteString&& other) noexcept {
  if (this == &other || data_ == other.data_) return *this;
  if (data_ && data_->refs < 0) return *this = static_cast<const ByteString&>(other);
  ReleaseData();
  data_ = other.data_;
  other.data_ = nullptr;
  return *this;
}

void ByteString::Load(const uint8_t* bytes, int32_t length) {
  StringData* data = nullptr;
  if (bytes && length > 0) {
    data = AllocData(length);
    if (data) std::memcpy(data->Bytes(), bytes, static_cast<size_t>(length));
  }
  ReleaseData();
  data_ = data;
}

void ByteString::SetAt(int32_t index, char c) {
  if (index < 0 || index >= GetLength()) return;
  if (!CopyBeforeWrite()) return;
  data_->Bytes()[index] = c;
}

// ---- ByteString: appending ----

void ByteString::ConcatInPlace(int32_t count, const char* bytes) {
  if (count <= 0 || !bytes) return;
  if (!data_) {
    data_ = AllocData(count);
    if (data_) std::memcpy(data_->Bytes(), bytes, static_cast<size_t>(count));
    return;
  }
  int32_t length = data_->length;
  if (data_->refs <= 1 && static_cast<int64_t>(length) + count <= data_->capacity) {
    std::memmove(data_->Bytes() + length, bytes, static_cast<size_t>(count));
    data_->length = length + count;
    data_->Bytes()[length + count] = 0;
    return;
  }
  bool locked = data_->refs < 0;
  ConcatCopy(length, data_->Bytes(), count, bytes);
  if (locked && data_) data_->refs = kStringLocked;
}

ByteString& ByteString::operator+=(char c) {
  ConcatInPlace(1, &c);
  return *this;
}

ByteString& ByteString::operator+=(const ByteString& other) {
  if (other.data_) ConcatInPlace(other.data_->length, other.data_->Bytes());
  return *this;
}

ByteString& ByteString::operator+=(ByteStringView view) {
  ConcatInPlace(view.GetLength(), view.data());
  return *this;
}

// ---- ByteString: substrings and search ----

ByteString ByteString::Mid(int32_t first, int32_t count) const {
  int32_t length = GetLength();
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= length || count == 0) return ByteString();
  if (count > length - first) count = length - first;
  if (first == 0 && count == length) return *this;
  return ByteString(AllocCopy(count, first, 0), Adopt());
}

ByteString ByteString::Mid(int32_t first) const {
  if (first < 0) first = 0;
  return Mid(first, GetLength() - first);
}

ByteString ByteString::Left(int32_t count) const { return Mid(0, count); }

ByteString ByteString::Right(int32_t count) const {
  int32_t length = GetLength();
  if (count <= 0) return ByteString();
  if (count >= length) return *this;
  return Mid(length - count, count);
}

int32_t ByteString::Find(ByteStringView pattern, int32_t start) const {
  int32_t length = GetLength();
  if (start < 0) start = 0;
  if (length == 0 || start >= length || pattern.IsEmpty()) return -1;
  const uint8_t* base = reinterpret_cast<const uint8_t*>(data_->Bytes());
  const uint8_t* found = FindBytes(base + start, length - start, pattern.raw(), pattern.GetLength());
  return found ? static_cast<int32_t>(found - base) : -1;
}

int32_t ByteString::Find(char c, int32_t start) const { return Find(ByteStringView(&c, 1), start); }

// ---- ByteString: formatting ----

void ByteString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

// The output is measured first and written into a fresh block, so arguments may
// point into this string.
void ByteString::FormatV(const char* format, va_list args) {
  if (!format) {
    ReleaseData();
    return;
  }
  va_list measure;
  va_copy(measure, args);
  int needed = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  StringData* data = needed > 0 && needed <= kMaxByteLength ? AllocData(needed) : nullptr;
  if (data) {
    std::vsnprintf(data->Bytes(), static_cast<size_t>(needed) + 1, format, args);
    int32_t length = BoundedLength(data->Bytes(), needed);
    if (length == 0) {
      MemFree(data);
      data = nullptr;
    } else {
      data->length = length;
      data->Bytes()[length] = 0;
    }
  }
  ReleaseData();
  data_ = data;
}

// ---- ByteString: direct buffer access ----

char* ByteString::GetBuffer(int32_t n) {
  if (n < 0) n = 0;
  if (!data_) {
    if (n == 0) return nullptr;
    data_ = AllocData(n);
    if (!data_) return nullptr;
    data_->length = 0;
    data_->Bytes()[0] = 0;
    return data_->Bytes();
  }
  if (data_->refs <= 1 && data_->capacity >= n) return data_->Bytes();
  int32_t length = data_->length;
  StringData* data = AllocData(n > length ? n : length);
  if (data) {
    std::memcpy(data->Bytes(), data_->Bytes(), static_cast<size_t>(length) + 1);
    data->length = length;
    if (data_->refs < 0) data->refs = kStringLocked;  // a grown locked block stays locked
  }
  ReleaseData();
  data_ = data;
  return data_ ? data_->Bytes() : nullptr;
}

void ByteString::ReleaseBuffer(int32_t newLength) {
  if (!data_) return;
  if (!CopyBeforeWrite()) return;
  if (newLength < 0) newLength = BoundedLength(data_->Bytes(), data_->capacity);
  if (newLength > data_->capacity) newLength = data_->capacity;
  if (newLength == 0) {
    ReleaseData();
    return;
  }
  data_->length = newLength;
  data_->Bytes()[newLength] = 0;
}

char* ByteString::LockBuffer() {
  if (!data_) return nullptr;
  char* bytes = GetBuffer(0);
  if (!bytes) return nullptr;
  data_->refs = kStringLocked;
  return bytes;
}

}  // namespace vz
