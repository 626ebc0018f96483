/*
 * Measures, compares, parses, copies and converts zero-terminated UTF-16 text without the C
 * library's wide functions. Null input text is treated as empty throughout. The functions that
 * write take a capacity including the terminator and cut the output to fit; the two UTF-8
 * converters also report the full length needed. No state is kept between calls.
 */
#include "platform/utf16.h"

namespace vz {
namespace {

wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

}  // namespace

size_t Utf16Length(const wchar_t* text) {
  if (!text) return 0;
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

int Utf16Compare(const wchar_t* a, const wchar_t* b) {
  if (!a) a = L"";
  if (!b) b = L"";
  while (*a && *a == *b) ++a, ++b;
  // Both units are widened from 16 bits unsigned, so the difference cannot overflow and high units
  // sort after ASCII.
  return static_cast<int>(static_cast<uint16_t>(*a)) - static_cast<int>(static_cast<uint16_t>(*b));
}

int Utf16CompareNoCase(const wchar_t* a, const wchar_t* b) {
  if (!a) a = L"";
  if (!b) b = L"";
  while (*a && FoldAscii(*a) == FoldAscii(*b)) ++a, ++b;
  return static_cast<int>(static_cast<uint16_t>(FoldAscii(*a))) -
         static_cast<int>(static_cast<uint16_t>(FoldAscii(*b)));
}

long Utf16ToLong(const wchar_t* text, const wchar_t** end) {
  if (!text) {
    if (end) *end = text;
    return 0;
  }
  const wchar_t* p = text;
  while (*p == L' ' || *p == L'\t' || *p == L'\n' || *p == L'\r') ++p;
  bool negative = false;
  if (*p == L'-' || *p == L'+') negative = *p++ == L'-';
  const long limit = 0x7FFFFFFFL;
  long value = 0;
  const wchar_t* digits = p;
  while (*p >= L'0' && *p <= L'9') {
    const long digit = *p - L'0';
    // Tested before multiplying, so nothing overflows: after 214748364 a 7 still fits, but an 8
    // gives the limit. Further digits are consumed and leave it there.
    value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    ++p;
  }
  // Without digits the end is the start of the text, even if blanks or a sign were passed.
  if (end) *end = p == digits ? text : p;
  return negative ? -value : value;
}

// On false, dest still holds a terminated prefix: capacity 4 turns "abcd" into "abc". A null
// source gives an empty string and true.
bool Utf16CopyBounded(wchar_t* dest, size_t capacity, const wchar_t* source) {
  if (!dest || capacity == 0) return false;
  size_t i = 0;
  if (source) {
    for (; source[i]; ++i) {
      if (i + 1 >= capacity) {
        dest[i] = 0;
        return false;
      }
      dest[i] = source[i];
    }
  }
  dest[i] = 0;
  return true;
}

size_t Utf16FromUtf8(const char* text, wchar_t* out, size_t capacity) {
  size_t n = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
  auto put = [&](uint32_t unit) {
    // Counting goes on after the buffer is full, so a result >= capacity means the text was cut.
    if (n + 1 < capacity) out[n] = static_cast<wchar_t>(unit);
    ++n;
  };
  while (*p) {
    uint32_t c = *p++;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c >= 0x80 && more == 0) c = 0xFFFD;
    else if (more) c &= 0x3F >> more;
    for (; more > 0; --more) {
      // The terminator fails this test too, so a cut sequence never reads past the end. The byte
      // that failed is not consumed and starts the next character.
      if ((*p & 0xC0) != 0x80) {
        c = 0xFFFD;
        break;
      }
      c = (c << 6) | (*p++ & 0x3F);
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      put(0xD800 + (c >> 10));
      put(0xDC00 + (c & 0x3FF));
    } else {
      put(c);
    }
  }
  if (capacity) out[n < capacity ? n : capacity - 1] = 0;
  return n;
}

size_t Utf16ToUtf8(const wchar_t* text, char* out, size_t capacity) {
  size_t n = 0;
  auto put = [&](uint32_t byte) {
    if (n + 1 < capacity) out[n] = static_cast<char>(byte);
    ++n;
  };
  for (const wchar_t* p = text ? text : L""; *p; ++p) {
    uint32_t c = static_cast<uint16_t>(*p);
    // Looking at p[1] is within bounds because *p is not the terminator.
    if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint16_t>(p[1]) - 0xDC00);
      ++p;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      put(c);
    } else if (c < 0x800) {
      put(0xC0 | (c >> 6));
      put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      put(0xE0 | (c >> 12));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    } else {
      put(0xF0 | (c >> 18));
      put(0x80 | ((c >> 12) & 0x3F));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    }
  }
  if (capacity) out[n < capacity ? n : capacity - 1] = 0;
  return n;
}

}  // namespace vz
