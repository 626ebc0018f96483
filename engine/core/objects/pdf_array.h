#ifndef VZ_ENGINE_CORE_OBJECTS_PDF_ARRAY_H
#define VZ_ENGINE_CORE_OBJECTS_PDF_ARRAY_H

// An array object: owns its (direct) elements. Index getters give null, the
// empty string or 0 for an index outside the array.

#include "engine/core/container/ptr_array.h"
#include "engine/core/geometry/fixed_number.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"
#include "engine/core/objects/pdf_object.h"

namespace vz {

class PdfArray : public PdfObject {
 public:
  PdfArray() : PdfObject(ObjectKind::Array) {}
  ~PdfArray() override;

  int32_t GetCount() const { return elements_.GetSize(); }

  // The element as stored, or null.
  PdfObject* GetElement(int32_t index) const;
  // The element with a reference resolved, or null.
  PdfObject* GetElementValue(int32_t index) const;
  ByteString GetString(int32_t index) const;
  int32_t GetInteger(int32_t index) const;
  float GetNumber(int32_t index) const;
  // The resolved element if a dictionary, a stream's dictionary, else null.
  PdfDictionary* GetDict(int32_t index) const;
  PdfStream* GetStream(int32_t index) const;
  PdfArray* GetArray(int32_t index) const;

  // Exactly 4 elements: left, bottom, right, top (not normalised); else all 0.
  FloatRect GetRect() const;
  // Exactly 6 elements: a..f; else the identity.
  Matrix GetMatrix() const;

  // Releases the old element and stores the new one. An index outside the
  // array (or a null object) stores nothing and returns false (the caller
  // keeps the object).
  bool SetAt(int32_t index, PdfObject* object);
  // Appends; the array takes the object over in any case (released when it
  // cannot be stored, and then false). A null object is not added.
  bool Add(PdfObject* object);
  bool AddName(const ByteString& name);
  bool AddInteger(int32_t value);
  bool AddNumber(FixedNumber value);
  // Releases the element and closes the gap (nothing outside the array).
  void RemoveAt(int32_t index);

 private:
  TypedPtrArray<PdfObject> elements_;
};

}  // namespace vz

#endif
