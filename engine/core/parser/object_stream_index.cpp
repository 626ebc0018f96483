/*
 * Reads the pairs of object number and offset at the start of an object stream once, then finds an
 * object by binary search. Build packs number and pair index into one 64-bit key and leaves the
 * offsets in reading order, so sorting moves only the keys. Find relies on the sorted keys and
 * follows the low half of a key to its offset.
 */
#include "engine/core/parser/object_stream_index.h"

#include "engine/core/objects/syntax_reader.h"

namespace vz {
namespace parser_internal {

namespace {

void SiftDown(uint64_t* keys, int32_t root, int32_t end) {
  for (;;) {
    int32_t child = 2 * root + 1;
    if (child >= end) return;
    if (child + 1 < end && keys[child] < keys[child + 1]) ++child;
    if (keys[root] >= keys[child]) return;
    const uint64_t swap = keys[root];
    keys[root] = keys[child];
    keys[child] = swap;
    root = child;
  }
}

// Sorts in place, so it cannot fail for want of memory.
void HeapSort(uint64_t* keys, int32_t count) {
  for (int32_t i = count / 2 - 1; i >= 0; --i) SiftDown(keys, i, count);
  for (int32_t end = count - 1; end > 0; --end) {
    const uint64_t swap = keys[0];
    keys[0] = keys[end];
    keys[end] = swap;
    SiftDown(keys, 0, end);
  }
}

}  // namespace

bool ObjectStreamIndex::Build(SyntaxReader& reader, int32_t count) {
  keys_.SetSize(0);
  offsets_.SetSize(0);
  built_ = false;
  complete_ = true;
  bool sorted = true;
  for (int32_t i = 0; i < count; ++i) {
    if (i == kMaxPairs) {
      complete_ = false;
      break;
    }
    reader.ReadWord();
    if (reader.GetWordView().IsEmpty()) break;
    // A word that is no number counts as object 0 and still uses up a pair index.
    const int32_t num = reader.IsWordNumber() ? WordToInt(reader.GetWordView()) : 0;
    const int32_t relative = reader.ReadNumber();
    // Object 7 in pair 2 becomes 0x0000000700000002, so repeats of a number sort in stream order
    // and Find meets the first.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(num)) << 32) |
                         static_cast<uint32_t>(i);
    if (i > 0 && key < keys_[i - 1]) sorted = false;
    if (keys_.Add(key) < 0 || offsets_.Add(relative) < 0) {
      keys_.SetSize(0);
      offsets_.SetSize(0);
      return false;
    }
  }
  resumePos_ = reader.GetPos();
  if (!sorted) HeapSort(keys_.GetData(), keys_.GetSize());
  built_ = true;
  return true;
}

bool ObjectStreamIndex::Find(uint32_t objNum, int32_t& relative) const {
  // The first key at or above objNum's lowest, which is its first pair.
  const uint64_t lowest = static_cast<uint64_t>(objNum) << 32;
  int32_t low = 0;
  int32_t high = keys_.GetSize();
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (keys_[middle] < lowest)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == keys_.GetSize() || (keys_[low] >> 32) != objNum) return false;
  relative = offsets_[static_cast<int32_t>(keys_[low] & 0xFFFFFFFFu)];
  return true;
}

}  // namespace parser_internal
}  // namespace vz
