#ifndef VZ_ENGINE_CORE_BASE_WIDE_STRING_H
#define VZ_ENGINE_CORE_BASE_WIDE_STRING_H

// The engine's UTF-16 string (units in char16_t, machine byte order), with the
// block layout and the copy-on-write and locking rules of ByteString. Used for
// text that reaches the user: bookmark titles, document information.
//
// When memory cannot be had, the operation leaves the string empty.

#include <cstddef>
#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

class WideString {
 public:
  WideString() : data_(nullptr) {}
  // A negative length measures up to the first 0 unit; null or 0 is empty.
  WideString(const char16_t* units, int32_t length = -1);  // NOLINT: implicit by design
  explicit WideString(char16_t unit);
  WideString(const WideString& other);
  WideString(WideString&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
  ~WideString() { ReleaseData(); }

  WideString& operator=(const WideString& other);
  WideString& operator=(WideString&& other) noexcept;
  WideString& operator=(const char16_t* units);

  void Empty();

  int32_t GetLength() const { return data_ ? data_->length : 0; }
  bool IsEmpty() const { return GetLength() == 0; }
  // Never null: u"" for the empty string.
  const char16_t* c_str() const { return data_ ? data_->Units() : u""; }
  // Out-of-range indexes read 0.
  char16_t GetAt(int32_t index) const {
    return index >= 0 && index < GetLength() ? data_->Units()[index] : u'\0';
  }
  char16_t operator[](int32_t index) const { return GetAt(index); }
  // Writes one unit (copy-on-write); out-of-range indexes are ignored.
  void SetAt(int32_t index, char16_t unit);

  WideString& operator+=(char16_t unit);
  WideString& operator+=(const WideString& other);
  WideString& operator+=(const char16_t* units);
  void ConcatInPlace(int32_t count, const char16_t* units);

  // -1, 0 or 1; units compare unsigned, a prefix sorts first, empty is least.
  int Compare(const WideString& other) const;
  bool operator==(const WideString& other) const { return Compare(other) == 0; }
  bool operator!=(const WideString& other) const { return Compare(other) != 0; }
  bool operator<(const WideString& other) const { return Compare(other) < 0; }

  WideString Mid(int32_t first, int32_t count) const;
  WideString Mid(int32_t first) const;
  WideString Left(int32_t count) const;
  WideString Right(int32_t count) const;
  int32_t Find(char16_t unit, int32_t start = 0) const;

  // As ByteString::GetBuffer / ReleaseBuffer / LockBuffer, counted in units.
  char16_t* GetBuffer(int32_t n);
  void ReleaseBuffer(int32_t newLength = -1);
  char16_t* LockBuffer();

  // UTF-8 form; an unpaired surrogate becomes U+FFFD.
  ByteString ToUtf8() const;
  // From UTF-8; malformed sequences become U+FFFD.
  static WideString FromUtf8(ByteStringView utf8);

  int32_t GetRefCountForTesting() const { return data_ ? data_->refs : 0; }
  int32_t GetCapacityForTesting() const { return data_ ? data_->capacity : 0; }
  bool SharesBlockWith(const WideString& other) const { return data_ && data_ == other.data_; }

 private:
  struct Adopt {};
  WideString(StringData* data, Adopt) : data_(data) {}

  static StringData* AllocData(int32_t n);
  StringData* AllocCopy(int32_t count, int32_t first, int32_t extra) const;
  void AssignCopy(int32_t length, const char16_t* units);
  bool CopyBeforeWrite();
  void ConcatCopy(int32_t length1, const char16_t* units1, int32_t length2,
                  const char16_t* units2);
  void ReleaseData();

  StringData* data_;
};

// Conversion between wide strings and the 8-bit local code page (Windows-1252;
// units with no byte become '?').
WideString FromLocalString(const ByteString& local);
ByteString ToLocalString(const WideString& wide);

// PDF text strings: UTF-16BE after the FE FF mark (language escapes dropped),
// PDFDocEncoding otherwise.
WideString DecodeTextString(const uint8_t* bytes, int32_t length);
WideString DecodeTextString(const ByteString& bytes);

// PDFDocEncoding: one unit per byte value; undefined codes map to 0.
extern const char16_t kPdfDocEncoding[256];

}  // namespace vz

#endif
