#ifndef VZ_ENGINE_PAGE_CODE_PAGE_H
#define VZ_ENGINE_PAGE_CODE_PAGE_H

// The CJK Windows code pages (932, 936, 949, 950) one character at a time.

#include <cstdint>

namespace vz {

// The one UTF-16 unit that bytes decode to, else 0.
uint16_t CodePageToUnicode(int32_t codePage, const uint8_t* bytes, int32_t length);
// The bytes of unit in the code page into out (room for 4); their count, 0 when none.
int32_t UnicodeToCodePage(int32_t codePage, uint16_t unit, uint8_t* out);

}  // namespace vz

#endif
