/*
 * Halves a sorted range until the key matches or nothing is left, holding the range as a start
 * pointer and an element count.
 */
#include "engine/core/container/binary_search.h"

namespace vz {

const void* BinarySearch(const void* key, const void* base, int32_t count, int32_t elementSize,
                         BinarySearchCompare compare) {
  if (!base || !compare || count <= 0 || elementSize <= 0) return nullptr;
  const uint8_t* lo = static_cast<const uint8_t*>(base);
  const int64_t size = elementSize;
  while (count > 0) {
    if (count == 1) return compare(key, lo) == 0 ? lo : nullptr;
    int32_t half = count / 2;
    bool odd = (count & 1) != 0;
    // An even range probes its lower middle: 4 elements probe index 1, leaving 1 below and 2
    // above.
    const uint8_t* probe = lo + (odd ? half : half - 1) * size;
    int result = compare(key, probe);
    if (result == 0) return probe;
    if (result < 0) {
      count = odd ? half : half - 1;
    } else {
      lo = probe + size;
      count = half;
    }
  }
  return nullptr;
}

}  // namespace vz
