#ifndef VZ_ENGINE_CORE_OBJECTS_CHAR_CLASS_H
#define VZ_ENGINE_CORE_OBJECTS_CHAR_CLASS_H

// The byte classes of PDF syntax, shared by the file syntax reader and the
// content lexers:
//   'W' white space: 0x00 0x09 0x0A 0x0C 0x0D 0x20 (0x0B is regular)
//   'D' delimiters:  % ( ) / < > [ ] { }
//   'N' numeric:     + - . 0-9
//   'R' regular:     every other byte

#include <cstdint>

namespace vz {

extern const char CharClass[256];

inline bool IsWhiteSpaceChar(uint8_t c) { return CharClass[c] == 'W'; }
inline bool IsDelimiterChar(uint8_t c) { return CharClass[c] == 'D'; }
inline bool IsNumericChar(uint8_t c) { return CharClass[c] == 'N'; }
inline bool IsRegularChar(uint8_t c) { return CharClass[c] == 'R'; }
// Regular or numeric: a byte that continues a word.
inline bool IsWordChar(uint8_t c) { return CharClass[c] == 'R' || CharClass[c] == 'N'; }
inline bool IsEndOfLineChar(uint8_t c) { return c == '\r' || c == '\n'; }

}  // namespace vz

#endif
