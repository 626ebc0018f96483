#ifndef VZ_TOOLS_PDFPROBE_RESOURCES_LISTING_H
#define VZ_TOOLS_PDFPROBE_RESOURCES_LISTING_H

#include <cstdio>

namespace vz {
class Document;
}

// The resources of one page (its inherited Resources, then those of the forms
// and tiling patterns it names, each dictionary once), each loaded through the
// document's caches, one per line:
//   font <objnum> <name> <Type1|TrueType|Type3|CID|error>
//   colorspace <objnum> <name> <family|error>
//   image <objnum> <name> <width> <height> <bits per component|mask>
//   form <objnum> <name>
//   pattern <objnum> <name> tiling <coloured|uncoloured> | shading <type> | error
//   shading <objnum> <name> <type> <family of its colour space> | error
// objnum is 0 for a direct object. A name is the path of resource names from
// the page, "/"-separated (Fm0/F1); bytes outside ! to ~ and '#' are written
// as #xx. False when the page does not exist.
bool PrintResourcesListing(vz::Document* document, int pageIndex, std::FILE* out);

#endif
