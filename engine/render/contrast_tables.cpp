/*
 * Builds sixteen coverage curves once and hands out the one for a darkness value: 70 picks table
 * 4, where coverage 100 becomes 25500 / 191 = 133.
 */
#include "engine/render/contrast_tables.h"

namespace vz {
namespace {

struct ContrastTables {
  uint8_t entries[kContrastTableCount][256];

  ContrastTables() {
    for (int32_t j = 0; j < kContrastTableCount; ++j) {
      const int32_t top = 255 - 16 * j;
      for (int32_t i = 0; i < 256; ++i)
        entries[j][i] = static_cast<uint8_t>(i < top ? i * 255 / top : 255);
    }
  }
};

}  // namespace

const uint8_t* ContrastTable(int32_t v) {
  static const ContrastTables tables;  // built on first use
  if (v < 0) v = 0;
  if (v > 255) v = 255;
  return tables.entries[v / 16];
}

}  // namespace vz
