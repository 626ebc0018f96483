#ifndef VZ_TOOLS_VIEWER_HOST_PNG_OUT_H
#define VZ_TOOLS_VIEWER_HOST_PNG_OUT_H

#include <cstdint>

namespace vz_tool {

// Writes RGB565 pixels (red in the top five bits; width pixels a row, no
// padding) as an 8-bit RGB PNG, each channel widened by repeating its top bits.
bool WriteRgb565Png(const char* path, const uint16_t* pixels, int32_t width, int32_t height);

}  // namespace vz_tool

#endif
