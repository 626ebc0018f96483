#ifndef VZ_ENGINE_DATA_ENCODING_TABLES_H
#define VZ_ENGINE_DATA_ENCODING_TABLES_H

// Tables of the standard 8-bit encodings (made by make_data.py).

#include <cstdint>

namespace vz {

// Glyph names of the codes 32-255 (null: no glyph) of WinAnsi, MacRoman (with
// the further Mac OS Roman characters), MacExpert, Standard, Symbol and
// ZapfDingbats, in that order.
extern const char* const kEncodingGlyphNames[6][224];

// Unicode values by code (0: none), named by the charmap encoding tags.
extern const uint16_t kUnicodeTableADOB[256];  // StandardEncoding
extern const uint16_t kUnicodeTablearmn[256];  // MacRomanEncoding without the additions
extern const uint16_t kUnicodeTablelat1[256];  // WinAnsiEncoding
extern const uint16_t kUnicodeTableADBE[256];  // MacExpertEncoding
extern const uint16_t kUnicodeTablesymb[256];  // Symbol, standard characters only

}  // namespace vz

#endif
