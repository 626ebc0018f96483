// Fuzz target: embedded CMap streams, then the loaded map splitting and
// mapping the same bytes as a shown string.
// fuzz-seeds: tests/data/page/cmap

#include <cstddef>
#include <cstdint>

#include "engine/page/char_code_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  vz::CharCodeMap map;
  map.LoadEmbedded(data, static_cast<uint32_t>(size));
  const int32_t length = static_cast<int32_t>(size < 64 ? size : 64);
  int32_t offset = 0;
  static volatile uint32_t sink;
  while (offset < length) sink = map.CIDFromCharCode(map.GetNextChar(data, length, offset));
  sink = static_cast<uint32_t>(map.CountChar(data, length));
  return 0;
}
