/*
 * Draws one page through vz_tool::RenderPage, repacks its 4-byte pixels into a tightly packed
 * 3-byte RGB buffer and hands that to WriteRgbPng. OwnedNew holds the bitmap for the whole call,
 * so the early returns need no cleanup. The line on stdout is printed only once the PNG has been
 * written.
 */
#include "tools/pdfprobe/page_render.h"

#include <cstdio>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/bitmap/bitmap.h"
#include "tools/support/page_image.h"
#include "tools/support/png_writer.h"

bool RenderPageToPng(vz::Document* document, int32_t pageIndex, int32_t dpi, const char* path) {
  vz::OwnedNew<vz::Bitmap> bitmap(vz_tool::RenderPage(document, pageIndex, dpi));
  if (!bitmap) {
    std::fprintf(stderr, "pdfprobe: page %d cannot be rendered\n", pageIndex);
    return false;
  }
  // Rgb32 rows hold B, G, R and a spare byte.
  const int32_t width = bitmap->GetWidth();
  const int32_t height = bitmap->GetHeight();
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3 * height);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* source = bitmap->GetScanline(y);
    uint8_t* row = &rgb[static_cast<size_t>(y) * width * 3];
    // Reverses the colour bytes and drops the spare one: 10, 20, 30, x becomes 30, 20, 10.
    for (int32_t x = 0; x < width; ++x, source += 4, row += 3) {
      row[0] = source[2];
      row[1] = source[1];
      row[2] = source[0];
    }
  }
  if (!vz_tool::WriteRgbPng(path, rgb.data(), width, height, width * 3)) {
    std::fprintf(stderr, "pdfprobe: cannot write %s\n", path);
    return false;
  }
  std::printf("render %d %d %d\n", pageIndex, width, height);
  return true;
}
