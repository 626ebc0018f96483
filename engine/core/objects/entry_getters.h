#ifndef VZ_ENGINE_CORE_OBJECTS_ENTRY_GETTERS_H
#define VZ_ENGINE_CORE_OBJECTS_ENTRY_GETTERS_H

// The typed getters of PdfArray and PdfDictionary over one entry as stored:
// null (a missing entry) gives the default, as does a value of another kind.

#include <cstdint>

#include "engine/core/objects/pdf_object.h"

namespace vz {

inline PdfObject* EntryValue(const PdfObject* entry) {
  return entry ? entry->GetDirect() : nullptr;
}
inline ByteString EntryString(const PdfObject* entry) {
  return entry ? entry->GetString() : ByteString();
}
inline int32_t EntryInteger(const PdfObject* entry, int32_t missing = 0) {
  return entry ? entry->GetInteger() : missing;
}
inline float EntryNumber(const PdfObject* entry) { return entry ? entry->GetNumber() : 0; }
inline PdfDictionary* EntryDict(const PdfObject* entry) {
  return entry ? entry->GetDict() : nullptr;
}
inline PdfArray* EntryArray(const PdfObject* entry) {
  PdfObject* value = EntryValue(entry);
  return value ? value->AsArray() : nullptr;
}
inline PdfStream* EntryStream(const PdfObject* entry) {
  PdfObject* value = EntryValue(entry);
  return value ? value->AsStream() : nullptr;
}

}  // namespace vz

#endif
