/*
 * Implements a growable UTF-16 string that owns one heap buffer. Text enters through Assign or the
 * append operators, which call Reserve first and then restore the terminator. A string that never
 * held text has no buffer, and emptying one keeps its buffer for reuse. Calls that build new text,
 * such as Format and the substring Replace, fill a separate string and move it in at the end.
 * Direct writes go between GetBuffer and ReleaseBuffer, since the stored length is stale until the
 * latter runs.
 */
#include "platform/afx_string.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/utf16.h"

namespace {

bool IsFlagOrWidth(wchar_t c) {
  return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'.' || (c >= L'0' && c <= L'9');
}

}  // namespace

CString::CString(const wchar_t* text) { Assign(text, static_cast<int>(vz::Utf16Length(text))); }
// The text need not be terminated, as exactly length units are copied; null or a length of zero or
// less gives an empty string.
CString::CString(const wchar_t* text, int length) { Assign(text, text && length > 0 ? length : 0); }
CString::CString(const CString& other) { Assign(other.m_data, other.m_length); }
CString::CString(CString&& other) noexcept
    : m_data(other.m_data), m_length(other.m_length), m_capacity(other.m_capacity) {
  // The source must give up the buffer, or both destructors would free it.
  other.m_data = nullptr;
  other.m_length = other.m_capacity = 0;
}
CString::~CString() { free(m_data); }

CString& CString::operator=(const CString& other) {
  if (this != &other) Assign(other.m_data, other.m_length);
  return *this;
}

CString& CString::operator=(CString&& other) noexcept {
  if (this != &other) {
    free(m_data);
    m_data = other.m_data;
    m_length = other.m_length;
    m_capacity = other.m_capacity;
    other.m_data = nullptr;
    other.m_length = other.m_capacity = 0;
  }
  return *this;
}

CString& CString::operator=(const wchar_t* text) {
  // Text inside this string's own buffer is copied first, because Assign could move or overwrite
  // the buffer while reading from it.
  if (text >= m_data && m_data && text < m_data + m_capacity) {
    CString copy(text);
    return *this = static_cast<CString&&>(copy);
  }
  Assign(text, static_cast<int>(vz::Utf16Length(text)));
  return *this;
}

void CString::Empty() {
  m_length = 0;
  if (m_data) m_data[0] = 0;
}

void CString::Reserve(int capacity) {
  if (capacity <= m_capacity) return;
  // Doubling keeps repeated appends cheap: from capacity 10, a request for 12 gives 20, while one
  // for 25 gives 25. Capacity leaves out the terminator, hence the extra unit allocated.
  int grown = m_capacity * 2 > capacity ? m_capacity * 2 : capacity;
  wchar_t* data = static_cast<wchar_t*>(realloc(m_data, (static_cast<size_t>(grown) + 1) * sizeof(wchar_t)));
  if (!data) abort();  // the class library ends the program when memory runs out
  m_data = data;
  m_capacity = grown;
}

void CString::Assign(const wchar_t* text, int length) {
  if (length <= 0) {
    Empty();
    return;
  }
  Reserve(length);
  memmove(m_data, text, static_cast<size_t>(length) * sizeof(wchar_t));
  m_data[length] = 0;
  m_length = length;
}

// Out-of-range arguments are clamped, not refused: on "hello", Mid(3, 10) becomes first 3, count 2
// and returns "lo".
CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (first > m_length) first = m_length;
  if (count < 0) count = 0;
  if (count > m_length - first) count = m_length - first;
  return CString(m_data ? m_data + first : nullptr, count);
}

CString CString::Right(int count) const {
  if (count < 0) count = 0;
  if (count > m_length) count = m_length;
  return Mid(m_length - count, count);
}

int CString::Find(wchar_t c, int start) const {
  for (int i = start < 0 ? 0 : start; i < m_length; ++i)
    if (m_data[i] == c) return i;
  return -1;
}

int CString::Replace(const wchar_t* from, const wchar_t* to) {
  const int fromLength = static_cast<int>(vz::Utf16Length(from));
  // An empty search text would match everywhere without advancing i, so the loop would never end.
  if (fromLength == 0 || m_length == 0) return 0;
  CString out;
  int count = 0;
  for (int i = 0; i < m_length;) {
    if (i + fromLength <= m_length &&
        memcmp(m_data + i, from, static_cast<size_t>(fromLength) * sizeof(wchar_t)) == 0) {
      out += to;
      // Skipping the whole match means matches never overlap and inserted text is not searched
      // again: replacing "aa" by "b" in "aaa" gives "ba" and returns 1.
      i += fromLength;
      ++count;
    } else {
      out += m_data[i++];
    }
  }
  if (count) *this = static_cast<CString&&>(out);
  return count;
}

void CString::Replace(wchar_t from, wchar_t to) {
  for (int i = 0; i < m_length; ++i)
    if (m_data[i] == from) m_data[i] = to;
}

int CString::Compare(const wchar_t* other) const { return vz::Utf16Compare(*this, other); }
int CString::CompareNoCase(const wchar_t* other) const { return vz::Utf16CompareNoCase(*this, other); }

CString& CString::operator+=(const wchar_t* text) {
  const int add = static_cast<int>(vz::Utf16Length(text));
  if (add == 0) return *this;
  // Appending part of the string to itself needs a copy, since Reserve may free the buffer that
  // text points into.
  if (m_data && text >= m_data && text <= m_data + m_length) {
    CString copy(text);
    return *this += static_cast<const wchar_t*>(copy);
  }
  Reserve(m_length + add);
  memcpy(m_data + m_length, text, static_cast<size_t>(add) * sizeof(wchar_t));
  m_length += add;
  m_data[m_length] = 0;
  return *this;
}

CString& CString::operator+=(wchar_t c) {
  Reserve(m_length + 1);
  m_data[m_length++] = c;
  m_data[m_length] = 0;
  return *this;
}

CString operator+(const CString& a, const wchar_t* b) {
  CString out(a);
  out += b;
  return out;
}

void CString::Format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  // The result is built apart from this string, so an argument may point to the string's own
  // current text.
  CString out;
  for (const wchar_t* p = format ? format : L""; *p; ++p) {
    if (*p != L'%') {
      out += *p;
      continue;
    }
    ++p;
    if (*p == L'%') {
      out += L'%';
      continue;
    }
    // Flags, width and precision are handed to the narrow formatter.
    char spec[32] = "%";
    size_t n = 1;
    while (*p && IsFlagOrWidth(*p)) {
      // The cap leaves room in spec for the conversion letter and terminator; characters beyond it
      // are consumed but dropped.
      if (n < 20) spec[n++] = static_cast<char>(*p);
      ++p;
    }
    const wchar_t conversion = *p;
    if (!conversion) break;
    if (conversion == L's') {
      const wchar_t* text = va_arg(args, const wchar_t*);
      // Width and precision count units; only the right-aligned forms are used.
      spec[n] = 0;
      int width = 0, precision = -1;
      bool left = false;
      const char* q = spec + 1;
      while (*q == '-' || *q == '0' || *q == ' ' || *q == '+' || *q == '#') left |= *q++ == '-';
      width = atoi(q);
      if (const char* dot = strchr(q, '.')) precision = atoi(dot + 1);
      int length = static_cast<int>(vz::Utf16Length(text));
      // Precision only shortens the text, and width then pads it: "%5.2s" with "abc" gives three
      // spaces and "ab". The length is measured first, so the argument must be terminated even
      // when a precision is given.
      if (precision >= 0 && precision < length) length = precision;
      CString piece(text, length);
      if (!left) for (int i = length; i < width; ++i) out += L' ';
      out += piece;
      if (left) for (int i = length; i < width; ++i) out += L' ';
      continue;
    }
    if (conversion == L'c') {
      out += static_cast<wchar_t>(va_arg(args, int));
      continue;
    }
    char narrow[64];
    spec[n++] = static_cast<char>(conversion);
    spec[n] = 0;
    switch (conversion) {
      case L'd':
      case L'i':
        snprintf(narrow, sizeof(narrow), spec, va_arg(args, int));
        break;
      case L'u':
      case L'x':
      case L'X':
        snprintf(narrow, sizeof(narrow), spec, va_arg(args, unsigned));
        break;
      default:
        // Other conversions add nothing and take no argument, so a format must keep to the
        // supported ones for later arguments to line up.
        narrow[0] = 0;
        break;
    }
    for (const char* c = narrow; *c; ++c) out += static_cast<wchar_t>(*c);
  }
  va_end(args);
  *this = static_cast<CString&&>(out);
}

BOOL CString::LoadString(UINT id) {
  const wchar_t* resource = nullptr;
  // With a zero buffer size the string table entry itself is returned (not terminated).
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&resource), 0);
  if (length <= 0 || !resource) {
    Empty();
    return FALSE;
  }
  Assign(resource, length);
  return TRUE;
}

wchar_t* CString::GetBuffer(int minLength) {
  Reserve(minLength > m_length ? minLength : m_length);
  // A request for zero units on a string without a buffer still has to return writable memory.
  if (!m_data) Reserve(1);
  return m_data;
}

void CString::ReleaseBuffer(int newLength) {
  if (!m_data) return;
  // Without a usable length the terminator is searched for, but no further than the capacity.
  // Storing a terminator at m_capacity is still in bounds because Reserve allocates one unit more.
  if (newLength < 0 || newLength > m_capacity) {
    newLength = 0;
    while (newLength < m_capacity && m_data[newLength]) ++newLength;
  }
  m_length = newLength;
  m_data[m_length] = 0;
}
