#ifndef VZ_ENGINE_CORE_CONTAINER_PAIR_TABLE_H
#define VZ_ENGINE_CORE_CONTAINER_PAIR_TABLE_H

// A table of {int32 key, int32 value} pairs kept in a byte buffer, searched
// linearly; the first pair with a key wins.

#include <cstdint>

#include "engine/core/container/binary_buffer.h"

namespace vz {

class PairTable {
 public:
  int32_t GetCount() const { return buffer_.GetLength() / 8; }

  // Appends a pair (an existing key is not replaced); false on failure.
  bool Add(int32_t key, int32_t value);
  bool Lookup(int32_t key, int32_t& value) const;
  void RemoveAll() { buffer_.Clear(); }

  // 1 when the table has pairs, else 0.
  int32_t GetStartPosition() const { return GetCount() > 0 ? 1 : 0; }
  // The pair at the 1-based position; position then advances, or becomes 0
  // after the last pair. Position 0 (or out of range) returns false.
  bool GetNextAssoc(int32_t& position, int32_t& key, int32_t& value) const;

  BinaryBuffer& GetBuffer() { return buffer_; }

 private:
  BinaryBuffer buffer_;
};

}  // namespace vz

#endif
