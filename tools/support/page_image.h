#ifndef VZ_TOOLS_SUPPORT_PAGE_IMAGE_H
#define VZ_TOOLS_SUPPORT_PAGE_IMAGE_H

// A whole page rendered as the viewer renders it, for the tools and the
// benchmarks.

#include <cstdint>

namespace vz {
class Bitmap;
class Document;
}  // namespace vz

namespace vz_tool {

// The pixel size of a page side of this many points at dpi, as other
// renderers size their page images: the next whole pixel up.
int32_t PagePixels(float points, int32_t dpi);

// The page (0-based) parsed and drawn by the progressive renderer at dpi on
// white, its /Rotate applied, into a new Rgb32 bitmap (the caller's); null
// when the page does not exist or the bitmap cannot be made.
vz::Bitmap* RenderPage(vz::Document* document, int32_t pageIndex, int32_t dpi);

}  // namespace vz_tool

#endif
