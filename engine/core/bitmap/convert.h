#ifndef VZ_ENGINE_CORE_BITMAP_CONVERT_H
#define VZ_ENGINE_CORE_BITMAP_CONVERT_H

// Row conversion between bitmap formats.

#include <cstdint>

#include "engine/core/bitmap/bitmap.h"

namespace vz {

// Whether ConvertScanlines can turn rows of the source format into the
// destination format. Equal formats are not a conversion (callers copy).
bool IsConversionSupported(BitmapFormat dest, BitmapFormat source);

// Converts height rows of width pixels: source row srcTop + i from pixel srcLeft
// on goes to dest + i * destPitch. An unsupported pair (or a negative size)
// writes nothing and returns false.
bool ConvertScanlines(BitmapFormat destFormat, uint8_t* dest, int destPitch, int width,
                      int height, BitmapSource* source, int srcLeft, int srcTop);

// Grey of a palette colour: (59 * green + 30 * red + 11 * blue) / 100.
inline int PaletteGrey(uint32_t argb) {
  return (59 * static_cast<int>((argb >> 8) & 0xFF) + 30 * static_cast<int>((argb >> 16) & 0xFF) +
          11 * static_cast<int>(argb & 0xFF)) /
         100;
}

}  // namespace vz

#endif
