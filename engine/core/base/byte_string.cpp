/*
 * Implements comparison, search, construction and formatting for 8-bit strings on top of
 * StringBlock, which holds the storage. Lengths are signed 32-bit, so text measured with strlen or
 * vsnprintf is checked against the block's limit before it is used. Searching and comparing go
 * through views that carry an explicit length, so zero bytes inside a string count as data. Load
 * and FormatV build a separate block and swap it in last, while the other changes are handed
 * directly to the block.
 */
#include "engine/core/base/byte_string.h"

#include <cstdio>

namespace vz {
namespace {

constexpr int32_t kMaxByteLength = StringBlock<char>::kMaxLength;

}  // namespace

// ---- ByteStringView ----

int ByteStringView::Compare(ByteStringView other) const {
  // Only the shared length is compared first, and memcmp is skipped when that is 0 because a
  // view's pointer may then be null. For "ab" and "abc" the two common bytes match, so the lengths
  // decide and the result is -1.
  int32_t common = length_ < other.length_ ? length_ : other.length_;
  if (common > 0) {
    int result = std::memcmp(data_, other.data_, static_cast<size_t>(common));
    if (result != 0) return result < 0 ? -1 : 1;
  }
  if (length_ == other.length_) return 0;
  return length_ < other.length_ ? -1 : 1;
}

// Reads length_ bytes from both sides, so the caller must first have checked that the lengths are
// equal and not 0, as operator== does.
bool ByteStringView::HasSameBytes(ByteStringView other) const {
  return std::memcmp(data_, other.data_, static_cast<size_t>(length_)) == 0;
}

uint32_t ByteStringView::GetID(int32_t start) const {
  if (start < 0) start = 0;
  // Leaving here keeps n at 1 or more, so the final shift is at most 24 bits; a shift by 32 would
  // be undefined. "PDF" gathers 0x504446 and is shifted by 8 to 0x50444600.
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
  // The last position tried is rangeLength - patternLength, so the memcmp cannot run past the
  // range. A one-byte pattern compares zero further bytes and matches on its first byte alone.
  for (int32_t p = 0; p <= rangeLength - patternLength; ++p) {
    if (range[p] != first) continue;
    if (std::memcmp(range + p + 1, pattern + 1, static_cast<size_t>(patternLength - 1)) == 0) {
      return range + p;
    }
  }
  return nullptr;
}

// ---- ByteString: construction and assignment ----

ByteString::ByteString(const char* text, int32_t length) {
  if (!text) return;
  if (length < 0) {
    size_t measured = std::strlen(text);
    // Compared as size_t before narrowing, since a huge length could turn negative as int32_t.
    // Text that is too long leaves the string empty, not truncated.
    if (measured > static_cast<size_t>(kMaxByteLength)) return;
    length = static_cast<int32_t>(measured);
  }
  block_ = StringBlock<char>(text, length);
}

ByteString::ByteString(const uint8_t* bytes, int32_t length)
    : ByteString(ByteStringView(bytes, length)) {}

ByteString::ByteString(char c) : block_(&c, 1) {}

ByteString::ByteString(ByteStringView view) : block_(view.data(), view.GetLength()) {}

ByteString::ByteString(ByteStringView a, ByteStringView b) {
  block_.ConcatCopy(a.GetLength(), a.data(), b.GetLength(), b.data());
}

ByteString& ByteString::operator=(const char* text) {
  size_t measured = text ? std::strlen(text) : 0;
  if (measured > static_cast<size_t>(kMaxByteLength)) measured = 0;
  block_.AssignCopy(static_cast<int32_t>(measured), text);
  return *this;
}

ByteString& ByteString::operator=(ByteStringView view) {
  block_.AssignCopy(view.GetLength(), view.data());
  return *this;
}

// The new block is made before the old one goes, so bytes may point into this string.
void ByteString::Load(const uint8_t* bytes, int32_t length) {
  StringBlock<char> loaded(reinterpret_cast<const char*>(bytes), bytes ? length : 0);
  block_.Swap(loaded);
}

// ---- ByteString: appending ----

ByteString& ByteString::operator+=(char c) {
  ConcatInPlace(1, &c);
  return *this;
}

ByteString& ByteString::operator+=(const ByteString& other) {
  ConcatInPlace(other.GetLength(), other.block_.Units());
  return *this;
}

ByteString& ByteString::operator+=(ByteStringView view) {
  ConcatInPlace(view.GetLength(), view.data());
  return *this;
}

// ---- ByteString: substrings and search ----

ByteString ByteString::Mid(int32_t first) const {
  // Clamped before the subtraction, so Mid(-3) on 5 bytes asks for 5 bytes from 0, not 8.
  if (first < 0) first = 0;
  return Mid(first, GetLength() - first);
}

int32_t ByteString::Find(ByteStringView pattern, int32_t start) const {
  int32_t length = GetLength();
  if (start < 0) start = 0;
  if (length == 0 || start >= length || pattern.IsEmpty()) return -1;
  const uint8_t* base = raw_str();
  // The search begins at start, but the index returned counts from the beginning of the string:
  // "bc" in "abcabc" from 2 is found at 4.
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
  StringBlock<char> formatted;
  if (format) {
    // vsnprintf consumes its va_list, so measuring works on a copy and leaves args intact for the
    // writing pass.
    va_list measure;
    va_copy(measure, args);
    int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A negative result is a formatting error and 0 means no output; both skip the writing, as
    // does a length over the limit.
    char* out = needed > 0 && needed <= kMaxByteLength ? formatted.GetBuffer(needed) : nullptr;
    if (out) {
      std::vsnprintf(out, static_cast<size_t>(needed) + 1, format, args);
      formatted.ReleaseBuffer(-1);  // a %c of 0 ends the text early
    }
  }
  // Runs on failure too, so a null format or a failed pass leaves the string empty and not with
  // its old text.
  block_.Swap(formatted);
}

}  // namespace vz
