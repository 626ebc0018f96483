#ifndef VZ_ENGINE_CORE_BASE_BYTE_STRING_H
#define VZ_ENGINE_CORE_BASE_BYTE_STRING_H

// The engine's 8-bit string: one pointer to a shared, reference-counted block
// with copy-on-write. A null pointer is the empty string, so empty strings cost
// no allocation.
//
// When memory cannot be had (the allocator returned null), the operation leaves
// the string empty; it never crashes.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/core/base/string_block.h"

namespace vz {

class ByteString;

// Non-owning bytes: pointer and length; not NUL-terminated in general.
class ByteStringView {
 public:
  constexpr ByteStringView() : data_(nullptr), length_(0) {}
  // Measures NUL-terminated text; null is the empty view.
  ByteStringView(const char* text)  // NOLINT: implicit by design
      : data_(text), length_(text ? static_cast<int32_t>(std::strlen(text)) : 0) {}
  constexpr ByteStringView(const char* data, int32_t length)
      : data_(length > 0 ? data : nullptr), length_(length > 0 && data ? length : 0) {}
  ByteStringView(const uint8_t* data, int32_t length)
      : ByteStringView(reinterpret_cast<const char*>(data), length) {}
  inline ByteStringView(const ByteString& string);  // NOLINT: implicit by design

  const char* data() const { return data_; }
  const uint8_t* raw() const { return reinterpret_cast<const uint8_t*>(data_); }
  int32_t GetLength() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }
  uint8_t operator[](int32_t index) const {
    return index >= 0 && index < length_ ? static_cast<uint8_t>(data_[index]) : 0;
  }

  bool operator==(ByteStringView other) const {
    return length_ == other.length_ && (length_ == 0 || HasSameBytes(other));
  }
  bool operator!=(ByteStringView other) const { return !(*this == other); }

  // -1, 0 or 1; bytes compare unsigned, a prefix sorts first.
  int Compare(ByteStringView other) const;

  // The first four bytes from start as a big-endian value, zero-padded.
  uint32_t GetID(int32_t start = 0) const;

 private:
  // memcmp of the first length_ bytes, out of line: where an empty view with a
  // null pointer is inlined into a caller, no compiler then sees memcmp reached
  // with a null argument on the path the length check has already closed.
  bool HasSameBytes(ByteStringView other) const;

  const char* data_;
  int32_t length_;
};

// First occurrence of pattern in range, or null; an empty pattern gives null.
const uint8_t* FindBytes(const uint8_t* range, int32_t rangeLength, const uint8_t* pattern,
                         int32_t patternLength);

class ByteString {
 public:
  ByteString() = default;
  // A negative length measures up to the NUL.
  ByteString(const char* text, int32_t length = -1);  // NOLINT: implicit by design
  ByteString(const uint8_t* bytes, int32_t length);
  explicit ByteString(char c);
  ByteString(const ByteString& other) = default;
  ByteString(ByteString&& other) noexcept = default;
  ByteString(ByteStringView view);  // NOLINT: implicit by design
  ByteString(ByteStringView a, ByteStringView b);

  ByteString& operator=(const char* text);
  ByteString& operator=(ByteStringView view);
  ByteString& operator=(const ByteString& other) = default;
  ByteString& operator=(ByteString&& other) noexcept = default;

  // Replaces the contents by a copy of length bytes (0 leaves it empty).
  void Load(const uint8_t* bytes, int32_t length);
  void Empty() { block_.ReleaseData(); }

  int32_t GetLength() const { return block_.GetLength(); }
  bool IsEmpty() const { return GetLength() == 0; }
  // Never null: "" for the empty string.
  const char* c_str() const {
    const char* bytes = block_.Units();
    return bytes ? bytes : "";
  }
  const uint8_t* raw_str() const { return reinterpret_cast<const uint8_t*>(c_str()); }
  ByteStringView AsView() const { return ByteStringView(block_.Units(), block_.GetLength()); }
  // Out-of-range indexes read 0.
  uint8_t GetAt(int32_t index) const { return static_cast<uint8_t>(block_.GetAt(index)); }
  uint8_t operator[](int32_t index) const { return GetAt(index); }
  // Writes one byte (copy-on-write); out-of-range indexes are ignored.
  void SetAt(int32_t index, char c) { block_.SetAt(index, c); }

  ByteString& operator+=(char c);
  ByteString& operator+=(const ByteString& other);
  ByteString& operator+=(ByteStringView view);
  ByteString& operator+=(const char* text) { return *this += ByteStringView(text); }
  void ConcatInPlace(int32_t count, const char* bytes) { block_.ConcatInPlace(count, bytes); }

  bool operator==(ByteStringView view) const { return AsView() == view; }
  bool operator==(const char* text) const { return AsView() == ByteStringView(text); }
  bool operator==(const ByteString& other) const { return AsView() == other.AsView(); }
  bool operator!=(ByteStringView view) const { return !(*this == view); }
  bool operator!=(const char* text) const { return !(*this == text); }
  bool operator!=(const ByteString& other) const { return !(*this == other); }
  bool operator<(const ByteString& other) const { return Compare(other) < 0; }
  int Compare(ByteStringView view) const { return AsView().Compare(view); }

  ByteString Mid(int32_t first, int32_t count) const { return ByteString(block_.Mid(first, count)); }
  ByteString Mid(int32_t first) const;
  ByteString Left(int32_t count) const { return Mid(0, count); }
  ByteString Right(int32_t count) const { return ByteString(block_.Right(count)); }

  // Index of the first occurrence at or after start, or -1.
  int32_t Find(ByteStringView pattern, int32_t start = 0) const;
  int32_t Find(char c, int32_t start = 0) const;

  // printf-style formatting replaces the contents.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

  uint32_t GetID(int32_t start = 0) const { return AsView().GetID(start); }

  // Direct writing: a pointer to at least n bytes keeping the contents, or null
  // (n = 0 on an empty string, or no memory: the string is then empty). End with
  // ReleaseBuffer; -1 measures up to the first NUL, 0 empties.
  char* GetBuffer(int32_t n) { return block_.GetBuffer(n); }
  void ReleaseBuffer(int32_t newLength = -1) { block_.ReleaseBuffer(newLength); }
  // Makes the block private and locked (never shared again); null when empty.
  char* LockBuffer() { return block_.LockBuffer(); }

  // For tests and diagnostics: the block's reference count (0 when empty) and
  // capacity, and whether two strings share one block.
  int32_t GetRefCountForTesting() const { return block_.GetRefCount(); }
  int32_t GetCapacityForTesting() const { return block_.GetCapacity(); }
  bool SharesBlockWith(const ByteString& other) const { return block_.SharesWith(other.block_); }

 private:
  explicit ByteString(StringBlock<char>&& block) : block_(std::move(block)) {}

  StringBlock<char> block_;
};

inline ByteStringView::ByteStringView(const ByteString& string) : ByteStringView(string.AsView()) {}

inline ByteString operator+(ByteStringView a, ByteStringView b) { return ByteString(a, b); }

}  // namespace vz

#endif
