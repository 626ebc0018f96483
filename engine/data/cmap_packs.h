#ifndef VZ_ENGINE_DATA_CMAP_PACKS_H
#define VZ_ENGINE_DATA_CMAP_PACKS_H

// The data of the predefined CJK CMap packs (made by make_cmap_packs.py): per
// collection, its list of CMap records and its CID-to-Unicode table.
// Entry words are little-endian 16-bit values, as the engine's targets store them.

#include <cstdint>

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
  // Codes of 0x10000 and above, sorted by (high half, low half).
  int32_t longKind;
  const uint16_t* longEntries;
  int32_t longCount;
  // Records from this one to the record it is based on (0 = none).
  int32_t baseOffset;
};

const PredefinedCMap* GetGB1CMaps(int32_t* count);
const PredefinedCMap* GetCNS1CMaps(int32_t* count);
const PredefinedCMap* GetJapan1CMaps(int32_t* count);
const PredefinedCMap* GetKorea1CMaps(int32_t* count);
const uint16_t* GetGB1CidToUnicode(int32_t* count);
const uint16_t* GetCNS1CidToUnicode(int32_t* count);
const uint16_t* GetJapan1CidToUnicode(int32_t* count);
const uint16_t* GetKorea1CidToUnicode(int32_t* count);

}  // namespace vz

#endif
