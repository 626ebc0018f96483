/*
 * Finds a predefined CMap by name and maps character codes to CIDs through its sorted tables. A
 * lookup tries the record itself and then follows its chain of bases until one of them has the
 * code. Codes below 0x10000 and longer codes live in separate tables, each holding either single
 * codes or ranges.
 */
#include "engine/page/predefined_cmap.h"

#include "engine/page/font_globals.h"

namespace vz {

namespace {

// Binary search over entries of width words whose keys are the first keyWords
// words; compare(entry) < 0 when the entry sorts before the key.
template <class Compare>
const uint16_t* SearchEntries(const uint16_t* entries, int32_t count, int32_t width,
                              Compare compare) {
  int32_t low = 0;
  int32_t high = count - 1;
  while (entries && low <= high) {
    const int32_t mid = low + (high - low) / 2;
    const uint16_t* entry = entries + static_cast<size_t>(mid) * width;
    const int order = compare(entry);
    if (order == 0) return entry;
    if (order < 0) low = mid + 1;
    else high = mid - 1;
  }
  return nullptr;
}

// The separate found flag lets a record map a code to CID 0 and still end the search; a bare 0
// could not be told from a miss.
uint16_t LookupInRecord(const PredefinedCMap* record, uint32_t code, bool& found) {
  found = false;
  if (code < 0x10000) {
    if (record->kind == kCMapEntriesSingle) {
      const uint16_t* entry = SearchEntries(record->entries, record->count, 2,
          [code](const uint16_t* e) { return e[0] < code ? -1 : e[0] > code ? 1 : 0; });
      if (entry) { found = true; return entry[1]; }
    } else if (record->kind == kCMapEntriesRange) {
      // An entry is first code, last code, CID of the first. With {0x20, 0x7E, 1}, code 0x41 gives
      // 1 + 0x41 - 0x20 = 34.
      const uint16_t* entry = SearchEntries(record->entries, record->count, 3,
          [code](const uint16_t* e) { return e[1] < code ? -1 : e[0] > code ? 1 : 0; });
      if (entry) { found = true; return static_cast<uint16_t>(entry[2] + code - entry[0]); }
    }
    return 0;
  }
  // Long codes are split into 16-bit halves to match the table words. A long range lies within one
  // high half: high, first low, last low, CID.
  const uint32_t high = code >> 16;
  const uint32_t low = code & 0xFFFF;
  if (record->longKind == kCMapEntriesRange) {
    const uint16_t* entry = SearchEntries(record->longEntries, record->longCount, 4,
        [high, low](const uint16_t* e) {
          if (e[0] != high) return e[0] < high ? -1 : 1;
          return e[2] < low ? -1 : e[1] > low ? 1 : 0;
        });
    if (entry) { found = true; return static_cast<uint16_t>(entry[3] + low - entry[1]); }
  } else if (record->longKind == kCMapEntriesSingle) {
    const uint16_t* entry = SearchEntries(record->longEntries, record->longCount, 3,
        [high, low](const uint16_t* e) {
          if (e[0] != high) return e[0] < high ? -1 : 1;
          return e[1] < low ? -1 : e[1] > low ? 1 : 0;
        });
    if (entry) { found = true; return entry[2]; }
  }
  return 0;
}

}  // namespace

const PredefinedCMap* FindPredefinedCMap(ByteStringView name, CIDCharset charset) {
  FontGlobals* globals = GetFontGlobals();
  if (!globals) return nullptr;
  int32_t count = 0;
  const PredefinedCMap* list = globals->GetPredefinedCMaps(static_cast<int32_t>(charset), &count);
  for (int32_t i = 0; list && i < count; ++i)
    if (name == ByteStringView(list[i].name)) return &list[i];
  return nullptr;
}

uint16_t LookupCID(const PredefinedCMap* record, uint32_t code) {
  // Base chains are a few records long; the bound guards against a cycle.
  for (int32_t depth = 0; record && depth < 16; ++depth) {
    bool found = false;
    const uint16_t cid = LookupInRecord(record, code, found);
    if (found) return cid;
    if (record->baseOffset == 0) break;
    // The offset counts records from the current one, so the record must be the one in its pack's
    // list; a copy of it would lead elsewhere.
    record += record->baseOffset;
  }
  return 0;
}

}  // namespace vz
