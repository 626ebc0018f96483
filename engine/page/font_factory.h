#ifndef VZ_ENGINE_PAGE_FONT_FACTORY_H
#define VZ_ENGINE_PAGE_FONT_FACTORY_H

namespace vz {

class Document;
class Font;
class PdfDictionary;

// A new, not yet loaded font for a font dictionary, by its Subtype: TrueType,
// or Type 1 for any other or none. Type3 and Type0 fonts, and TrueType fonts
// that load as GBK CID fonts, are not read yet: null. Null also for no
// dictionary and when memory runs out.
Font* CreateFont(Document* document, PdfDictionary* fontDict);

// Whether the factory would make a CID font of a TrueType dictionary: a
// Chinese family name in GBK without an embedded TrueType program.
bool IsGbkTrueTypeFont(const PdfDictionary* fontDict);

}  // namespace vz

#endif
