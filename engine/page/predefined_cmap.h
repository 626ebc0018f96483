#ifndef VZ_ENGINE_PAGE_PREDEFINED_CMAP_H
#define VZ_ENGINE_PAGE_PREDEFINED_CMAP_H

// The records of the predefined CMap packs and their lookups.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/page/char_code_map.h"

namespace vz {

// Kinds of a record's entries.
constexpr int32_t kCMapEntriesNone = 0;
constexpr int32_t kCMapEntriesSingle = 1;  // {code, CID}; long: {high, low, CID}
constexpr int32_t kCMapEntriesRange = 2;   // {first, last, CID}; long: {high, first low, last low, CID}

struct PredefinedCMap {
  const char* name;
  // Codes below 0x10000, sorted by code.
  int32_t kind;
  const uint16_t* entries;
  int32_t count;
  // Codes of 0x10000 and above, sorted by (high, low).
  int32_t longKind;
  const uint16_t* longEntries;
  int32_t longCount;
  // Records from this one to the record it is based on (0 = none).
  int32_t baseOffset;
};

// The registered record of the collection whose name equals name, or null.
const PredefinedCMap* FindPredefinedCMap(ByteStringView name, CIDCharset charset);
// The CID of code through the record and its bases, or 0.
uint16_t LookupCID(const PredefinedCMap* record, uint32_t code);

}  // namespace vz

#endif
