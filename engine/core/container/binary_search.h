#ifndef VZ_ENGINE_CORE_CONTAINER_BINARY_SEARCH_H
#define VZ_ENGINE_CORE_CONTAINER_BINARY_SEARCH_H

#include <cstdint>

namespace vz {

// compare(key, element): negative when key sorts before element, 0 on a match.
using BinarySearchCompare = int (*)(const void* key, const void* element);

// Searches count elements of elementSize bytes sorted by compare. Returns the
// matching element, or null (also for a count or size that is not positive).
const void* BinarySearch(const void* key, const void* base, int32_t count, int32_t elementSize,
                         BinarySearchCompare compare);

}  // namespace vz

#endif
