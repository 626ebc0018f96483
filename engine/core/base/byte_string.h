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

namespace vz {

// The block behind a ByteString or WideString: three header words, then
// capacity units and one terminating zero unit.
struct StringData {
  int32_t refs;      // 1 when made, +1 per sharer, -1 when locked
  int32_t length;    // units in use
  int32_t capacity;  // units the block can hold, terminator not counted

  char* Bytes() { return reinterpret_cast<char*>(this + 1); }
  const char* Bytes() const { return reinterpret_cast<const char*>(this + 1); }
  char16_t* Units() { return reinterpret_cast<char16_t*>(this + 1); }
  const char16_t* Units() const { return reinterpret_cast<const char16_t*>(this + 1); }

  // Drops one reference; frees the block at 0 or below (a locked block too).
  static void Release(StringData* data);
};

constexpr int32_t kStringLocked = -1;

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
    return length_ == other.length_ && (length_ == 0 || std::memcmp(data_, other.data_, length_) == 0);
  }
  bool operator!=(ByteStringView other) const { return !(*this == other); }

  // -1, 0 or 1; bytes compare unsigned, a prefix sorts first.
  int Compare(ByteStringView other) const;

  // The first four bytes from start as a big-endian value, zero-padded.
  uint32_t GetID(int32_t start = 0) const;

 private:
  const char* data_;
  int32_t length_;
};

// First occurrence of pattern in range, or null; an empty pattern gives null.
const uint8_t* FindBytes(const uint8_t* range, int32_t rangeLength, const uint8_t* pattern,
                         int32_t patternLength);

class ByteString {
 public:
  ByteString() : data_(nullptr) {}
  // A negative length measures up to the NUL.
  ByteString(const char* text, int32_t length = -1);  // NOLINT: implicit by design
  ByteString(const uint8_t* bytes, int32_t length);
  explicit ByteString(char c);
  ByteString(const ByteString& other);
  ByteString(ByteString&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
  ByteString(ByteStringView view);  // NOLINT: implicit by design
  ByteString(ByteStringView a, ByteStringView b);
  ~ByteString() { ReleaseData(); }

  ByteString& operator=(const char* text);
  ByteString& operator=(ByteStringView view);
  ByteString& operator=(const ByteString& other);
  ByteString& operator=(ByteString&& other) noexcept;

  // Replaces the contents by a copy of length bytes (0 leaves it empty).
  void Load(const uint8_t* bytes, int32_t length);
  void Empty();

  int32_t GetLength() const { return data_ ? data_->length : 0; }
  bool IsEmpty() const { return GetLength() == 0; }
  // Never null: "" for the empty string.
  const char* c_str() const { return data_ ? data_->Bytes() : ""; }
  const uint8_t* raw_str() const { return reinterpret_cast<const uint8_t*>(c_str()); }
  ByteStringView AsView() const {
    return data_ ? ByteStringView(data_->Bytes(), data_->length) : ByteStringView();
  }
  // Out-of-range indexes read 0.
  uint8_t GetAt(int32_t index) const {
    return index >= 0 && index < GetLength() ? static_cast<uint8_t>(data_->Bytes()[index]) : 0;
  }
  uint8_t operator[](int32_t index) const { return GetAt(index); }
  // Writes one byte (copy-on-write); out-of-range indexes are ignored.
  void SetAt(int32_t index, char c);

  ByteString& operator+=(char c);
  ByteString& operator+=(const ByteString& other);
  ByteString& operator+=(ByteStringView view);
  ByteString& operator+=(const char* text) { return *this += ByteStringView(text); }
  void ConcatInPlace(int32_t count, const char* bytes);

  bool operator==(ByteStringView view) const { return AsView() == view; }
  bool operator==(const char* text) const { return AsView() == ByteStringView(text); }
  bool operator==(const ByteString& other) const { return AsView() == other.AsView(); }
  bool operator!=(ByteStringView view) const { return !(*this == view); }
  bool operator!=(const char* text) const { return !(*this == text); }
  bool operator!=(const ByteString& other) const { return !(*this == other); }
  bool operator<(const ByteString& other) const { return Compare(other) < 0; }
  int Compare(ByteStringView view) const { return AsView().Compare(view); }

  ByteString Mid(int32_t first, int32_t count) const;
  ByteString Mid(int32_t first) const;
  ByteString Left(int32_t count) const;
  ByteString Right(int32_t count) const;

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
  char* GetBuffer(int32_t n);
  void ReleaseBuffer(int32_t newLength = -1);
  // Makes the block private and locked (never shared again); null when empty.
  char* LockBuffer();

  // For tests and diagnostics: the block's reference count (0 when empty) and
  // capacity, and whether two strings share one block.
  int32_t GetRefCountForTesting() const { return data_ ? data_->refs : 0; }
  int32_t GetCapacityForTesting() const { return data_ ? data_->capacity : 0; }
  bool SharesBlockWith(const ByteString& other) const { return data_ && data_ == other.data_; }

 private:
  struct Adopt {};
  ByteString(StringData* data, Adopt) : data_(data) {}

  static StringData* AllocData(int32_t n);
  // A new block of count + extra bytes, its first count copied from index first.
  StringData* AllocCopy(int32_t count, int32_t first, int32_t extra) const;
  void AssignCopy(int32_t length, const char* bytes);
  bool CopyBeforeWrite();
  void ConcatCopy(int32_t length1, const char* bytes1, int32_t length2, const char* bytes2);
  void ReleaseData();

  StringData* data_;
};

inline ByteStringView::ByteStringView(const ByteString& string) : ByteStringView(string.AsView()) {}

inline ByteString operator+(ByteStringView a, ByteStringView b) { return ByteString(a, b); }

}  // namespace vz

#endif
