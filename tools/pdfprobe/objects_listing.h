#ifndef VZ_TOOLS_PDFPROBE_OBJECTS_LISTING_H
#define VZ_TOOLS_PDFPROBE_OBJECTS_LISTING_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace vz {
class ContentHolder;
class Document;
}  // namespace vz

// How the page's content is fed to the parser: in one go, or with a pause
// after every block (each Continue then parses exactly one block).
enum class ObjectsParseMode { Whole, PauseEveryBlock };

// One line per page object in drawing order, a form's objects after it one
// level deeper:
//   <depth> <kind> box <left> <bottom> <right> <top> fill <rrggbb|none>
//     stroke <rrggbb|none> alpha <fill> <stroke> blend <name>
//     clip <paths> <texts> [<left> <bottom> <right> <top>] <kind's own fields>
// path: mode <fill mode> stroke <0|1> points <n>
// image: size <width> <height> format <rows' format|none> mask <0|1> obj <object number>
//   matrix [a b c d e f]
// inline: size <width> <height> format <bitmap format|none> placements <n> [a b c d e f]...
// (formats: 1bpp, 8bpp, rgb, rgb32, mask1, mask8, argb; none: it does not decode)
// form: objects <n> matrix [a b c d e f] formbox <left> <bottom> <right> <top>
// shading: type <ShadingType>
// text: font <font object number> size <size> origin <x> <y> codes <code or -1 (kerning)>...
// Boxes with two decimals, matrices with six significant digits, so that the
// text is stable.
std::string ListPageObjects(const vz::ContentHolder& holder);

// Parses page index (0-based) of the document and prints its listing after a
// line "objects <count of top-level objects>"; false when there is no such page.
bool PrintObjectsListing(vz::Document* document, int32_t index, ObjectsParseMode mode,
                         std::FILE* out);

#endif
