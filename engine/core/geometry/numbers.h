#ifndef VZ_ENGINE_CORE_GEOMETRY_NUMBERS_H
#define VZ_ENGINE_CORE_GEOMETRY_NUMBERS_H

// Float to integer conversions that are defined for every input: values beyond
// the int32 range saturate and NaN gives 0 (a plain cast would be undefined).

#include <cstdint>

namespace vz {

// Truncates toward zero, saturating to [INT32_MIN, INT32_MAX]; NaN gives 0.
int32_t SaturateToInt32(double value);

// The same for 64-bit results (used where a 32-bit range is too narrow).
int64_t SaturateToInt64(double value);

// floor and ceil in double precision, then saturated.
int32_t FloorToInt32(double value);
int32_t CeilToInt32(double value);

// Rounds halves away from zero in double precision: 2.5 -> 3, -2.5 -> -3,
// -0.4 -> 0. Saturates like SaturateToInt32.
int32_t RoundNearest(float value);

}  // namespace vz

#endif
