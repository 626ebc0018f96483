#ifndef VZ_ENGINE_PAGE_OPTIONAL_CONTENT_H
#define VZ_ENGINE_PAGE_OPTIONAL_CONTENT_H

// Whether optional content is shown, from the document's default
// configuration. Visibility expressions are not read.

namespace vz {

class Document;
class PdfDictionary;
class PdfObject;

// An optional content group: visible without OCProperties, hidden without a
// default configuration; else BaseState, then the ON and OFF lists, then the
// AS entries for View (or Print) that list the group, from its usage.
bool IsGroupVisible(const Document* document, const PdfDictionary* group, bool forPrint);

// A group or a membership dictionary (P over OCGs; one without groups hides
// nothing); no object is visible.
bool IsContentVisible(const Document* document, const PdfObject* content, bool forPrint);

}  // namespace vz

#endif
