/*
 * Writes packed 8-bit RGB rows to a PNG file through libpng, taking stride bytes from one row to
 * the next. A failure after the file was opened leaves a partial file at path.
 */
#include "tools/support/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace vz_tool {

bool WriteRgbPng(const char* path, const uint8_t* rgb, int32_t width, int32_t height,
                 int32_t stride) {
  if (!rgb || width <= 0 || height <= 0 || stride < width * 3) return false;
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // libpng reports its errors by longjmp; nothing with a destructor lives here.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) {
      png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * stride));
    }
    png_write_end(png, nullptr);
    // Set after the last call that can jump, so an earlier libpng error leaves it false.
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // fclose comes first so that it runs on failure too; it also reports data that could not be
  // flushed.
  return std::fclose(file) == 0 && ok;
}

}  // namespace vz_tool
