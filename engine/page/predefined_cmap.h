#ifndef VZ_ENGINE_PAGE_PREDEFINED_CMAP_H
#define VZ_ENGINE_PAGE_PREDEFINED_CMAP_H

// The records of the predefined CMap packs and their lookups.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/data/cmap_packs.h"
#include "engine/page/char_code_map.h"

namespace vz {

// The registered record of the collection whose name equals name, or null.
const PredefinedCMap* FindPredefinedCMap(ByteStringView name, CIDCharset charset);
// The CID of code through the record and its bases, or 0.
uint16_t LookupCID(const PredefinedCMap* record, uint32_t code);

}  // namespace vz

#endif
