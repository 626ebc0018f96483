#ifndef VZ_ENGINE_DATA_JAPAN1_VERTICAL_H
#define VZ_ENGINE_DATA_JAPAN1_VERTICAL_H

// The transforms that make the vertical forms of Japan1 CIDs out of the
// horizontal characters a font without a program draws (made by
// make_japan1_vertical.py).

#include <cstdint>

namespace vz {

// A matrix in 1/127: (t[0], t[1], t[2], t[3]) the 2 x 2 part, (t[4], t[5])
// the offset in em/127.
struct Japan1VerticalTransform {
  uint16_t cid;
  int8_t t[6];
};

// Sorted by CID.
extern const Japan1VerticalTransform kJapan1VerticalTransforms[];
extern const int32_t kJapan1VerticalTransformCount;

}  // namespace vz

#endif
