/*
 * Maps single-byte codes to glyph names and Unicode values through static tables; the Unicode side
 * picks its table by tag and searches it linearly for the reverse direction.
 */
#include "engine/page/font_encoding.h"

#include "engine/core/base/wide_string.h"
#include "engine/data/encoding_tables.h"

namespace vz {

namespace {

const uint16_t* UnicodeTableOf(uint32_t tag) {
  switch (tag) {
    case kTagAdobeStandard: return kUnicodeTableADOB;
    case kTagAppleRoman: return kUnicodeTablearmn;
    case kTagAdobeLatin1: return kUnicodeTablelat1;
    case kTagAdobeExpert: return kUnicodeTableADBE;
    case kTagMsSymbol: return kUnicodeTablesymb;
    default: return nullptr;
  }
}

}  // namespace

const char* GetStandardGlyphName(FontEncodingId encoding, uint32_t code) {
  code &= 0xFF;
  if (code < 32 || encoding < kEncodingWinAnsi || encoding > kEncodingZapfDingbats)
    return nullptr;
  // Rows start at encoding 1 and columns at code 32, so MacRoman code 65 reads [1][33].
  return kEncodingGlyphNames[encoding - 1][code - 32];
}

uint16_t CharCodeToUnicode(uint32_t tag, uint32_t code) {
  code &= 0xFF;
  if (tag == kTagUnicode) return static_cast<uint16_t>(code);
  if (tag == kTagMsSymbol) return 0;  // kept for reverse lookups only
  const uint16_t* table = UnicodeTableOf(tag);
  return table ? table[code] : 0;
}

uint32_t UnicodeToCharCode(uint32_t tag, uint32_t unicode) {
  // Only the low 16 bits take part, so 0x10041 is looked up as 0x0041.
  const uint16_t value = static_cast<uint16_t>(unicode);
  if (tag == kTagUnicode) return value;
  if (tag == kTagAdobeCustom) {
    for (uint32_t code = 0; code < 256; ++code)
      if (static_cast<uint16_t>(kPdfDocEncoding[code]) == value) return code;
    return 0;
  }
  const uint16_t* table = UnicodeTableOf(tag);
  if (!table) return 0;
  // The lowest matching code wins. A result of 0 can mean a match at code 0 or no match.
  for (uint32_t code = 0; code < 256; ++code)
    if (table[code] == value) return code;
  return 0;
}

}  // namespace vz
