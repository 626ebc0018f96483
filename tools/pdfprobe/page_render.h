#ifndef VZ_TOOLS_PDFPROBE_PAGE_RENDER_H
#define VZ_TOOLS_PDFPROBE_PAGE_RENDER_H

#include <cstdint>

namespace vz {
class Bitmap;
class Document;
}  // namespace vz

// The pixel size of a page side of this many points at dpi, as other
// renderers size their page images: the next whole pixel up.
int32_t PagePixels(float points, int32_t dpi);

// The page (0-based) parsed and drawn by the progressive renderer at dpi on
// white, its /Rotate applied, into a new Rgb32 bitmap (the caller's); null
// when the page does not exist or the bitmap cannot be made.
vz::Bitmap* RenderPage(vz::Document* document, int32_t pageIndex, int32_t dpi);

// RenderPage written as a PNG file. Prints "render <index> <width> <height>"
// and gives true, or prints why not on stderr and gives false.
bool RenderPageToPng(vz::Document* document, int32_t pageIndex, int32_t dpi, const char* path);

#endif
