#include "engine/page/optional_content.h"

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/parser/document.h"

namespace vz {

namespace {

bool ArrayHolds(const PdfArray* array, const PdfDictionary* group) {
  if (!array) return false;
  for (int32_t i = 0; i < array->GetCount(); ++i)
    if (array->GetDict(i) == group) return true;
  return false;
}

// The state a usage application gives the group for the event: the state
// of the usage each category names, where the group has that usage; else the
// state it had. Only entries that list the group apply.
bool ApplyAutoStates(const PdfArray* autoStates, const PdfDictionary* group, bool forPrint,
                     bool state) {
  const PdfDictionary* usage = group->GetDict("Usage");
  if (!usage) return state;
  const char* event = forPrint ? "Print" : "View";
  for (int32_t i = 0; i < autoStates->GetCount(); ++i) {
    const PdfDictionary* entry = autoStates->GetDict(i);
    if (!entry || entry->GetString("Event") != event) continue;
    if (!ArrayHolds(entry->GetArray("OCGs"), group)) continue;
    const PdfArray* categories = entry->GetArray("Category");
    for (int32_t k = 0; categories && k < categories->GetCount(); ++k) {
      const ByteString category = categories->GetString(k);
      if (category == "View") {
        const PdfDictionary* view = usage->GetDict("View");
        if (view && view->KeyExist("ViewState")) state = view->GetString("ViewState") == "ON";
      } else if (category == "Print") {
        const PdfDictionary* print = usage->GetDict("Print");
        if (print && print->KeyExist("PrintState")) state = print->GetString("PrintState") == "ON";
      }
    }
  }
  return state;
}

enum class Policy { AnyOn, AnyOff, AllOn, AllOff };

Policy PolicyOf(const PdfDictionary* membership) {
  const ByteString p = membership->GetString("P");
  if (p == "AllOn") return Policy::AllOn;
  if (p == "AllOff") return Policy::AllOff;
  if (p == "AnyOff") return Policy::AnyOff;
  return Policy::AnyOn;
}

}  // namespace

bool IsGroupVisible(const Document* document, const PdfDictionary* group, bool forPrint) {
  const PdfDictionary* root = document ? document->GetRoot() : nullptr;
  const PdfDictionary* properties = root ? root->GetDict("OCProperties") : nullptr;
  if (!properties) return true;
  const PdfDictionary* config = properties->GetDict("D");
  if (!config) return false;
  if (!group) return true;
  // The base state, then the ON and OFF lists, then the usage application
  // for the event, each over the one before.
  bool visible = config->GetString("BaseState") != "OFF";
  if (ArrayHolds(config->GetArray("ON"), group)) visible = true;
  if (ArrayHolds(config->GetArray("OFF"), group)) visible = false;
  if (const PdfArray* autoStates = config->GetArray("AS"))
    visible = ApplyAutoStates(autoStates, group, forPrint, visible);
  return visible;
}

bool IsContentVisible(const Document* document, const PdfObject* content, bool forPrint) {
  const PdfDictionary* dict = content ? content->GetDict() : nullptr;
  if (!dict) return true;
  if (dict->GetString("Type") == "OCG") return IsGroupVisible(document, dict, forPrint);

  const Policy policy = PolicyOf(dict);
  const PdfObject* groups = dict->GetElementValue("OCGs");
  // A membership dictionary that names no groups does not hide anything.
  if (!groups) return true;
  if (const PdfArray* array = groups->AsArray()) {
    for (int32_t i = 0; i < array->GetCount(); ++i) {
      const bool visible = IsGroupVisible(document, array->GetDict(i), forPrint);
      switch (policy) {
        case Policy::AnyOn: if (visible) return true; break;
        case Policy::AnyOff: if (!visible) return true; break;
        case Policy::AllOn: if (!visible) return false; break;
        case Policy::AllOff: if (visible) return false; break;
      }
    }
    // No group decided it early: AllOn and AllOff hold (an empty list too,
    // which hides nothing); AnyOn and AnyOff found none.
    if (array->GetCount() == 0) return true;
    return policy == Policy::AllOn || policy == Policy::AllOff;
  }
  if (const PdfDictionary* group = groups->AsDictionary()) {
    const bool visible = IsGroupVisible(document, group, forPrint);
    const bool wantsOn = policy == Policy::AllOn || policy == Policy::AnyOn;
    return visible == wantsOn;
  }
  return true;
}

}  // namespace vz
