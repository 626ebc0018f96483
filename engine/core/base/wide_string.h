#ifndef VZ_ENGINE_CORE_BASE_WIDE_STRING_H
#define VZ_ENGINE_CORE_BASE_WIDE_STRING_H

// The engine's UTF-16 string (units in char16_t, machine byte order), with the
// block layout and the copy-on-write and locking rules of ByteString. Used for
// text that reaches the user: bookmark titles, document information.
//
// When memory cannot be had, the operation leaves the string empty.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/base/byte_string.h"
#include "engine/core/base/string_block.h"

namespace vz {

class WideString {
 public:
  WideString() = default;
  // A negative length measures up to the first 0 unit; null or 0 is empty.
  WideString(const char16_t* units, int32_t length = -1);  // NOLINT: implicit by design
  explicit WideString(char16_t unit);
  WideString(const WideString& other) = default;
  WideString(WideString&& other) noexcept = default;

  WideString& operator=(const WideString& other) = default;
  WideString& operator=(WideString&& other) noexcept = default;
  WideString& operator=(const char16_t* units);

  void Empty() { block_.ReleaseData(); }

  int32_t GetLength() const { return block_.GetLength(); }
  bool IsEmpty() const { return GetLength() == 0; }
  // Never null: u"" for the empty string.
  const char16_t* c_str() const {
    const char16_t* units = block_.Units();
    return units ? units : u"";
  }
  // Out-of-range indexes read 0.
  char16_t GetAt(int32_t index) const { return block_.GetAt(index); }
  char16_t operator[](int32_t index) const { return GetAt(index); }
  // Writes one unit (copy-on-write); out-of-range indexes are ignored.
  void SetAt(int32_t index, char16_t unit) { block_.SetAt(index, unit); }

  WideString& operator+=(char16_t unit);
  WideString& operator+=(const WideString& other);
  WideString& operator+=(const char16_t* units);
  void ConcatInPlace(int32_t count, const char16_t* units) { block_.ConcatInPlace(count, units); }

  // -1, 0 or 1; units compare unsigned, a prefix sorts first, empty is least.
  int Compare(const WideString& other) const;
  bool operator==(const WideString& other) const { return Compare(other) == 0; }
  bool operator!=(const WideString& other) const { return Compare(other) != 0; }
  bool operator<(const WideString& other) const { return Compare(other) < 0; }

  WideString Mid(int32_t first, int32_t count) const { return WideString(block_.Mid(first, count)); }
  WideString Mid(int32_t first) const;
  WideString Left(int32_t count) const { return Mid(0, count); }
  WideString Right(int32_t count) const { return WideString(block_.Right(count)); }
  int32_t Find(char16_t unit, int32_t start = 0) const;

  // As ByteString::GetBuffer / ReleaseBuffer / LockBuffer, counted in units.
  char16_t* GetBuffer(int32_t n) { return block_.GetBuffer(n); }
  void ReleaseBuffer(int32_t newLength = -1) { block_.ReleaseBuffer(newLength); }
  char16_t* LockBuffer() { return block_.LockBuffer(); }

  // UTF-8 form; an unpaired surrogate becomes U+FFFD.
  ByteString ToUtf8() const;
  // From UTF-8; malformed sequences become U+FFFD.
  static WideString FromUtf8(ByteStringView utf8);

  int32_t GetRefCountForTesting() const { return block_.GetRefCount(); }
  int32_t GetCapacityForTesting() const { return block_.GetCapacity(); }
  bool SharesBlockWith(const WideString& other) const { return block_.SharesWith(other.block_); }

 private:
  explicit WideString(StringBlock<char16_t>&& block) : block_(std::move(block)) {}

  StringBlock<char16_t> block_;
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
