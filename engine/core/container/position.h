#ifndef VZ_ENGINE_CORE_CONTAINER_POSITION_H
#define VZ_ENGINE_CORE_CONTAINER_POSITION_H

#include <cstdint>

namespace vz {

// An iteration position of a map or list: an opaque node pointer; null ends an
// iteration, and the map start position (all bits set) begins a map's.
using Position = void*;

inline Position MapStartPosition() { return reinterpret_cast<Position>(~uintptr_t(0)); }

}  // namespace vz

#endif
