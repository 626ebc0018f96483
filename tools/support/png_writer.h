#ifndef VZ_TOOLS_SUPPORT_PNG_WRITER_H
#define VZ_TOOLS_SUPPORT_PNG_WRITER_H

#include <cstdint>

namespace vz_tool {

// Writes 8-bit RGB rows (stride bytes apart) as a PNG file through libpng;
// false when the file cannot be written.
bool WriteRgbPng(const char* path, const uint8_t* rgb, int32_t width, int32_t height,
                 int32_t stride);

}  // namespace vz_tool

#endif
