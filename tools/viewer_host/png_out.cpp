/*
 * Unpacks RGB565 pixels into a temporary 8-bit RGB buffer and passes that to WriteRgbPng, whose
 * result it returns.
 */
#include "tools/viewer_host/png_out.h"

#include <cstddef>
#include <vector>

#include "tools/support/png_writer.h"

namespace vz_tool {

bool WriteRgb565Png(const char* path, const uint16_t* pixels, int32_t width, int32_t height) {
  if (!pixels || width <= 0 || height <= 0) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    const uint16_t p = pixels[i];
    const uint8_t r = static_cast<uint8_t>((p >> 11) & 31);
    const uint8_t g = static_cast<uint8_t>((p >> 5) & 63);
    const uint8_t b = static_cast<uint8_t>(p & 31);
    // Repeating the top bits reaches the full range: 31 gives 248 | 7 = 255, where the shift alone
    // would stop at 248.
    rgb[i * 3] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[i * 3 + 1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgb[i * 3 + 2] = static_cast<uint8_t>((b << 3) | (b >> 2));
  }
  return WriteRgbPng(path, rgb.data(), width, height, width * 3);
}

}  // namespace vz_tool
