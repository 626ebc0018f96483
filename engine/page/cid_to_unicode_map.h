#ifndef VZ_ENGINE_PAGE_CID_TO_UNICODE_MAP_H
#define VZ_ENGINE_PAGE_CID_TO_UNICODE_MAP_H

// The Unicode values of a collection's CIDs, from its registered pack.

#include <cstdint>

#include "engine/page/char_code_map.h"

namespace vz {

class CidToUnicodeMap {
 public:
  // Fetches the registered table of the collection (none: an empty map).
  void Load(CIDCharset charset);
  bool HasTable() const { return count_ != 0; }
  // The table's value below its count; beyond it the CID itself for the UCS
  // collection and 0 for the others.
  uint16_t Lookup(uint16_t cid) const;
  CIDCharset GetCharset() const { return charset_; }

 private:
  CIDCharset charset_ = CIDCharset::None;
  const uint16_t* table_ = nullptr;
  int32_t count_ = 0;
};

}  // namespace vz

#endif
