#ifndef VZ_ENGINE_CORE_OBJECTS_CHAR_CLASS_H
#define VZ_ENGINE_CORE_OBJECTS_CHAR_CLASS_H

// The byte classes of PDF syntax, shared by the file syntax reader, the stream
// decoders and the content lexers, and the engine's one set of digit tests:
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

inline bool IsDigitChar(uint8_t c) { return c >= '0' && c <= '9'; }
inline bool IsOctalDigitChar(uint8_t c) { return c >= '0' && c <= '7'; }
// 0 to 15 for a hexadecimal digit of either case, -1 for any other byte.
inline int HexNibble(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
inline bool IsHexDigitChar(uint8_t c) { return HexNibble(c) >= 0; }
// As HexNibble, with 0 for any other byte (how names decode "#xx").
inline int HexDigitValue(uint8_t c) {
  const int value = HexNibble(c);
  return value < 0 ? 0 : value;
}

}  // namespace vz

#endif
