#ifndef VZ_ENGINE_PAGE_FONT_ENCODING_H
#define VZ_ENGINE_PAGE_FONT_ENCODING_H

// The standard 8-bit encodings: the glyph name of a code, and the Unicode value
// of a code in an encoding named by a charmap encoding tag (and back).

#include <cstdint>

namespace vz {

using FontEncodingId = int32_t;
constexpr FontEncodingId kEncodingBuiltin = 0;  // the font program's own
constexpr FontEncodingId kEncodingWinAnsi = 1;
constexpr FontEncodingId kEncodingMacRoman = 2;
constexpr FontEncodingId kEncodingMacExpert = 3;
constexpr FontEncodingId kEncodingStandard = 4;
constexpr FontEncodingId kEncodingSymbol = 5;
constexpr FontEncodingId kEncodingZapfDingbats = 6;

// Four ASCII letters, the first in the high byte (the values FreeType gives its
// charmap encodings).
constexpr uint32_t EncodingTag(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 | static_cast<uint8_t>(d);
}
constexpr uint32_t kTagAdobeStandard = EncodingTag('A', 'D', 'O', 'B');
constexpr uint32_t kTagAdobeExpert = EncodingTag('A', 'D', 'B', 'E');
constexpr uint32_t kTagAdobeCustom = EncodingTag('A', 'D', 'B', 'C');
constexpr uint32_t kTagAppleRoman = EncodingTag('a', 'r', 'm', 'n');
constexpr uint32_t kTagAdobeLatin1 = EncodingTag('l', 'a', 't', '1');
constexpr uint32_t kTagMsSymbol = EncodingTag('s', 'y', 'm', 'b');
constexpr uint32_t kTagUnicode = EncodingTag('u', 'n', 'i', 'c');

// The glyph name of code (taken modulo 256) in a standard encoding, or null
// (codes below 32, encoding 0 or unknown, no glyph at that code).
const char* GetStandardGlyphName(FontEncodingId encoding, uint32_t code);

// 'ADOB', 'armn', 'lat1', 'ADBE' read their tables, 'unic' gives the code;
// other tags give 0. The code is taken modulo 256.
uint16_t CharCodeToUnicode(uint32_t tag, uint32_t code);

// The first code whose table entry is the value's low 16 bits, 0 when none
// ('ADBC', 'ADBE', 'ADOB', 'armn', 'lat1', 'symb'); 'unic' gives the value's
// low 16 bits; other tags give 0.
uint32_t UnicodeToCharCode(uint32_t tag, uint32_t unicode);

}  // namespace vz

#endif
