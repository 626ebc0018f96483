/*
 * Answers CID lookups from the Unicode table the font globals hold for one collection; the table
 * is borrowed, so a pack registered later needs another Load.
 */
#include "engine/page/cid_to_unicode_map.h"

#include "engine/page/font_globals.h"

namespace vz {

void CidToUnicodeMap::Load(CIDCharset charset) {
  charset_ = charset;
  table_ = nullptr;
  count_ = 0;
  FontGlobals* globals = GetFontGlobals();
  if (!globals) return;
  table_ = globals->GetCidToUnicode(static_cast<int32_t>(charset), &count_);
  if (!table_) count_ = 0;
}

uint16_t CidToUnicodeMap::Lookup(uint16_t cid) const {
  if (cid < count_) return table_[cid];
  return charset_ == CIDCharset::UCS ? cid : 0;
}

}  // namespace vz
