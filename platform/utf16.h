#ifndef VZ_PLATFORM_UTF16_H
#define VZ_PLATFORM_UTF16_H

// UTF-16 text helpers for the shell. Under winelib wchar_t is 2 bytes while the
// C library's wide functions assume 4, so none of those is ever called: these
// stand in for the few the shell needs.

#include <stddef.h>
#include <stdint.h>

static_assert(sizeof(wchar_t) == 2, "the shell is built with 2-byte wchar_t");

namespace vz {

// Units before the terminator.
size_t Utf16Length(const wchar_t* text);
// <0, 0, >0 like strcmp, unit by unit.
int Utf16Compare(const wchar_t* a, const wchar_t* b);
// As Utf16Compare with ASCII letters folded to lower case.
int Utf16CompareNoCase(const wchar_t* a, const wchar_t* b);
// Blanks, an optional sign, then decimal digits, as far as they go; 0 without
// digits. Saturates instead of overflowing. *end (when given) receives the first
// unit not used.
long Utf16ToLong(const wchar_t* text, const wchar_t** end = nullptr);
inline int Utf16ToInt(const wchar_t* text) { return static_cast<int>(Utf16ToLong(text)); }
// Copies at most capacity - 1 units and terminates; false when it did not fit.
bool Utf16CopyBounded(wchar_t* dest, size_t capacity, const wchar_t* source);
// From and to UTF-8 (for logs and tests); invalid bytes become U+FFFD.
size_t Utf16FromUtf8(const char* text, wchar_t* out, size_t capacity);
size_t Utf16ToUtf8(const wchar_t* text, char* out, size_t capacity);

}  // namespace vz

#endif
