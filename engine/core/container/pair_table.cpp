/*
 * Packs each pair into 8 bytes, key first, so that lookup and iteration walk the buffer in the
 * order of adding.
 */
#include "engine/core/container/pair_table.h"

#include <cstring>

namespace vz {
namespace {

// The caller keeps index within the table; memcpy avoids needing int32_t alignment from the byte
// pointer.
void ReadPair(const uint8_t* base, int32_t index, int32_t& key, int32_t& value) {
  std::memcpy(&key, base + index * 8, 4);
  std::memcpy(&value, base + index * 8 + 4, 4);
}

}  // namespace

bool PairTable::Add(int32_t key, int32_t value) {
  uint8_t pair[8];
  std::memcpy(pair, &key, 4);
  std::memcpy(pair + 4, &value, 4);
  return buffer_.AppendBlock(pair, 8);
}

bool PairTable::Lookup(int32_t key, int32_t& value) const {
  int32_t count = GetCount();
  const uint8_t* base = buffer_.GetBuffer();
  for (int32_t i = 0; i < count; ++i) {
    int32_t k, v;
    ReadPair(base, i, k, v);
    if (k == key) {
      value = v;
      return true;
    }
  }
  return false;
}

bool PairTable::GetNextAssoc(int32_t& position, int32_t& key, int32_t& value) const {
  int32_t count = GetCount();
  if (position <= 0 || position > count) {
    position = 0;
    return false;
  }
  ReadPair(buffer_.GetBuffer(), position - 1, key, value);
  // With 2 pairs the position runs 1, 2, 0, and the call made with 0 returns false.
  position = position == count ? 0 : position + 1;
  return true;
}

}  // namespace vz
