/*
 * Keeps the elements of an array as owned pointers. The typed getters fetch the stored pointer and
 * leave resolving and converting to the shared Entry helpers, and the rectangle and matrix readers
 * build on those getters. The methods that change the array decide who releases an object: the
 * array once it is stored, and on a refused SetAt still the caller.
 */
#include "engine/core/objects/pdf_array.h"

#include "engine/core/base/memory.h"
#include "engine/core/objects/entry_getters.h"
#include "engine/core/objects/owned_object.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_name.h"
#include "engine/core/objects/pdf_number.h"
#include "engine/core/objects/pdf_stream.h"

namespace vz {

// Release passes over elements that have an object number, so destroying an array does not free
// indirect objects.
PdfArray::~PdfArray() {
  for (int32_t i = 0; i < elements_.GetSize(); ++i) PdfObject::Release(elements_[i]);
}

PdfObject* PdfArray::GetElement(int32_t index) const { return elements_.GetAt(index); }

PdfObject* PdfArray::GetElementValue(int32_t index) const {
  return EntryValue(elements_.GetAt(index));
}

ByteString PdfArray::GetString(int32_t index) const { return EntryString(elements_.GetAt(index)); }

int32_t PdfArray::GetInteger(int32_t index) const { return EntryInteger(elements_.GetAt(index)); }

float PdfArray::GetNumber(int32_t index) const { return EntryNumber(elements_.GetAt(index)); }

PdfDictionary* PdfArray::GetDict(int32_t index) const { return EntryDict(elements_.GetAt(index)); }

PdfStream* PdfArray::GetStream(int32_t index) const { return EntryStream(elements_.GetAt(index)); }

PdfArray* PdfArray::GetArray(int32_t index) const { return EntryArray(elements_.GetAt(index)); }

FloatRect PdfArray::GetRect() const {
  FloatRect rect;
  if (GetCount() != 4) return rect;
  rect.left = GetNumber(0);
  rect.bottom = GetNumber(1);
  rect.right = GetNumber(2);
  rect.top = GetNumber(3);
  return rect;
}

Matrix PdfArray::GetMatrix() const {
  Matrix matrix;
  if (GetCount() != 6) return matrix;
  matrix.Set(GetNumber(0), GetNumber(1), GetNumber(2), GetNumber(3), GetNumber(4), GetNumber(5));
  return matrix;
}

bool PdfArray::SetAt(int32_t index, PdfObject* object) {
  if (!object || index < 0 || index >= elements_.GetSize()) return false;
  PdfObject* old = elements_[index];
  // Storing the same pointer again must not release it, or the slot would point to a freed object.
  if (old == object) return true;
  elements_.SetAt(index, object);
  PdfObject::Release(old);
  return true;
}

bool PdfArray::Add(PdfObject* object) {
  if (!object) return false;
  // Releases the object if the append fails. Once it is stored the array owns it, so hold has to
  // let go.
  OwnedObject<PdfObject> hold(object);
  if (elements_.Add(object) < 0) return false;
  hold.Detach();
  return true;
}

// When New gives null, Add returns false, so the helpers need no check of their own.
bool PdfArray::AddName(const ByteString& name) { return Add(New<PdfName>(name)); }

bool PdfArray::AddInteger(int32_t value) { return Add(New<PdfNumber>(value)); }

bool PdfArray::AddNumber(FixedNumber value) { return Add(New<PdfNumber>(value)); }

void PdfArray::RemoveAt(int32_t index) {
  if (index < 0 || index >= elements_.GetSize()) return;
  PdfObject* old = elements_[index];
  // The slot goes first, so the array does not hold a released pointer.
  elements_.RemoveAt(index, 1);
  PdfObject::Release(old);
}

}  // namespace vz
