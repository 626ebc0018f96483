#ifndef VZ_TOOLS_PDFPROBE_TEXT_LISTING_H
#define VZ_TOOLS_PDFPROBE_TEXT_LISTING_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace vz {
class ContentHolder;
class Document;
}  // namespace vz

// The text of a holder's text objects in drawing order (a form's objects
// where the form is drawn), one line per text object: the Unicode value of
// each character code through the object's font, in UTF-8. A code the font
// gives no Unicode value for is written as U+FFFD; kerning entries write
// nothing.
std::string ListText(const vz::ContentHolder& holder);

// Registers the CJK CMap packs, parses page index (0-based) in text-only mode
// and prints ListText of it; false when there is no such page.
bool PrintTextListing(vz::Document* document, int32_t index, std::FILE* out);

#endif
