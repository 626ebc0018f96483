#ifndef VZ_TOOLS_PDFPROBE_PAGES_LISTING_H
#define VZ_TOOLS_PDFPROBE_PAGES_LISTING_H

#include <cstdio>

namespace vz {
class Document;
}

// One line per page, read through a loaded Page:
//   page <index> <width> <height> <quarter turns>
// width and height in points as the page is displayed (swapped for an odd
// number of quarter turns), quarter turns 0-3 from /Rotate.
void PrintPagesListing(vz::Document* document, std::FILE* out);

#endif
