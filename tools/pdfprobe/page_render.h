#ifndef VZ_TOOLS_PDFPROBE_PAGE_RENDER_H
#define VZ_TOOLS_PDFPROBE_PAGE_RENDER_H

#include <cstdint>

namespace vz {
class Document;
}

// The page (0-based) rendered at dpi (see tools/support/page_image.h) and
// written as a PNG file. Prints "render <index> <width> <height>"
// and gives true, or prints why not on stderr and gives false.
bool RenderPageToPng(vz::Document* document, int32_t pageIndex, int32_t dpi, const char* path);

#endif
