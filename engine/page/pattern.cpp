/*
 * Sets up what all patterns share; without an object or its dictionary, the matrix keeps its
 * default value.
 */
#include "engine/page/pattern.h"

#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"

namespace vz {

Pattern::Pattern(Document* document, PdfObject* patternObject, PatternType type)
    : patternObject_(patternObject), type_(type), document_(document) {
  const PdfDictionary* dict = patternObject ? patternObject->GetDict() : nullptr;
  if (dict) patternMatrix_ = dict->GetMatrix("Matrix");
}

}  // namespace vz
