#ifndef VZ_TOOLS_PDFPROBE_IMAGE_DUMP_H
#define VZ_TOOLS_PDFPROBE_IMAGE_DUMP_H

#include <cstdint>
#include <cstdio>

namespace vz {
class Document;
}

// Decodes the image XObject of object objNum (masks included) to the rows the
// image loader gives and writes them to outPath as binary PNM, 8 bits per
// sample: P5 for grey images and stencil masks (painted 0, unpainted 255),
// P6 otherwise. Its mask, if any, goes beside it as P5 coverage (255 opaque):
// "NAME-mask.pnm" for an outPath "NAME.pnm". Prints one line to out:
//   image <objnum> <width> <height> <format> <bpc> <components> <family> <mask> <decode>
// with format the output format code in hex, family the colour-space family
// code (0 without one), mask one of none, key, stencil, soft and decode 1 for
// the default Decode array, 0 for another; or
//   image <objnum> error
// Returns false when the image does not load or a file cannot be written.
bool WriteImageDump(vz::Document* document, uint32_t objNum, const char* outPath, std::FILE* out);

#endif
