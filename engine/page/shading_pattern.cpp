/*
 * Resolves a shading's dictionary, functions and colour space when it is first needed. The
 * constructor only finds the shading object; Load does the rest and publishes the type last, so a
 * non-zero type means that everything else is in place. Functions are owned here and deleted on
 * failure or destruction, while the colour space is borrowed.
 */
#include "engine/page/shading_pattern.h"

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/pdf_function.h"

namespace vz {

ShadingPattern::ShadingPattern(Document* document, PdfObject* object, bool forSh)
    : Pattern(document, forSh ? nullptr : object, kShadingPattern), forSh_(forSh ? 1 : 0) {
  if (forSh) {
    shadingObject_ = object ? object->GetDirect() : nullptr;
    return;
  }
  const PdfDictionary* dict = object ? object->GetDict() : nullptr;
  shadingObject_ = dict ? dict->GetElementValue("Shading") : nullptr;
}

ShadingPattern::~ShadingPattern() { DeleteFunctions(); }

void ShadingPattern::DeleteFunctions() {
  for (int32_t i = 0; i < functionCount_; ++i) Delete(functions_[i]);
  for (PdfFunction*& function : functions_) function = nullptr;
  functionCount_ = 0;
}

bool ShadingPattern::LoadFunctions(const PdfObject* entry) {
  if (!entry) return true;
  const PdfArray* array = entry->AsArray();
  // Array entries past kMaxFunctions are ignored; an entry that is not an array counts as one
  // function.
  const int32_t count = array ? (array->GetCount() < kMaxFunctions ? array->GetCount()
                                                                    : kMaxFunctions)
                              : 1;
  for (int32_t i = 0; i < count; ++i) {
    PdfFunction* function = PdfFunction::Load(array ? array->GetElementValue(i) : entry);
    // A shading coloured by a function that cannot be evaluated has no colours.
    if (!function) return false;
    // The count rises with each stored function, so after a failure part way through
    // DeleteFunctions frees exactly those already loaded.
    functions_[functionCount_++] = function;
  }
  return true;
}

bool ShadingPattern::Load() {
  // The type doubles as the loaded flag. A failed load leaves it 0, which is why the next call
  // starts again.
  if (shadingType_ != 0) return true;
  DeleteFunctions();
  const PdfDictionary* dict = shadingObject_ ? shadingObject_->GetDict() : nullptr;
  if (!dict) return false;
  if (!LoadFunctions(dict->GetElementValue("Function"))) {
    DeleteFunctions();
    return false;
  }
  DocPageData* data = GetDocPageData(document_);
  const PdfObject* space = dict->GetElementValue("ColorSpace");
  colorSpace_ = data && space ? data->GetColorSpace(document_, space) : nullptr;
  const int32_t type = dict->GetInteger("ShadingType");
  if (!colorSpace_ || type < 1 || type > 7) {
    DeleteFunctions();
    colorSpace_ = nullptr;
    return false;
  }
  shadingType_ = type;
  return true;
}

}  // namespace vz
