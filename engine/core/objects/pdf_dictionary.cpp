/*
 * Maps name keys to owned values on top of a key store that deals in positions, where 0 means no
 * entry. Getters look the key up and hand the stored pointer, null when missing, to the shared
 * Entry helpers, which resolve and convert it. The typed setters wrap their value in a new object
 * and go through SetAt, the one place that settles ownership between the new value and the old.
 * Iteration passes a position from call to call until it becomes 0.
 */
#include "engine/core/objects/pdf_dictionary.h"

#include "engine/core/base/memory.h"
#include "engine/core/objects/entry_getters.h"
#include "engine/core/objects/owned_object.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_name.h"
#include "engine/core/objects/pdf_number.h"
#include "engine/core/objects/pdf_reference.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/pdf_string.h"

namespace vz {

// Values that have an object number survive this, because Release skips them.
PdfDictionary::~PdfDictionary() {
  for (int32_t position = keys_.GetFirstPosition(); position;
       position = keys_.GetNextPosition(position)) {
    PdfObject::Release(keys_.GetValueAt(position));
  }
}

PdfObject* PdfDictionary::GetElement(ByteStringView key) const { return keys_.Lookup(key); }

PdfObject* PdfDictionary::GetElementValue(ByteStringView key) const {
  return EntryValue(keys_.Lookup(key));
}

ByteString PdfDictionary::GetString(ByteStringView key) const {
  return EntryString(keys_.Lookup(key));
}

int32_t PdfDictionary::GetInteger(ByteStringView key) const {
  return EntryInteger(keys_.Lookup(key));
}

int32_t PdfDictionary::GetInteger(ByteStringView key, int32_t defaultValue) const {
  return EntryInteger(keys_.Lookup(key), defaultValue);
}

float PdfDictionary::GetNumber(ByteStringView key) const { return EntryNumber(keys_.Lookup(key)); }

PdfDictionary* PdfDictionary::GetDict(ByteStringView key) const {
  return EntryDict(keys_.Lookup(key));
}

PdfArray* PdfDictionary::GetArray(ByteStringView key) const {
  return EntryArray(keys_.Lookup(key));
}

PdfStream* PdfDictionary::GetStream(ByteStringView key) const {
  return EntryStream(keys_.Lookup(key));
}

FloatRect PdfDictionary::GetRect(ByteStringView key) const {
  // GetArray has already resolved a reference, so a rectangle kept as an indirect array works too.
  // GetMatrix does the same.
  PdfArray* array = GetArray(key);
  return array ? array->GetRect() : FloatRect();
}

Matrix PdfDictionary::GetMatrix(ByteStringView key) const {
  PdfArray* array = GetArray(key);
  return array ? array->GetMatrix() : Matrix();
}

bool PdfDictionary::KeyExist(ByteStringView key) const { return keys_.Find(key) != 0; }

bool PdfDictionary::SetAt(ByteStringView key, PdfObject* object) {
  // Removing counts as success even when the key was not there.
  if (!object) {
    RemoveAt(key);
    return true;
  }
  // From here the new object is released on a failed return unless hold gives it up.
  OwnedObject<PdfObject> hold(object);
  int32_t position = keys_.Find(key);
  PdfObject* old = position ? keys_.GetValueAt(position) : nullptr;
  // The dictionary already owns this object; without the Detach, hold would release it while it is
  // still stored.
  if (old == object) {
    hold.Detach();
    return true;
  }
  if (!keys_.Set(key, object)) return false;
  hold.Detach();
  // The old value goes only after Set has put the new one in its place, so the entry does not
  // point to a released object.
  PdfObject::Release(old);
  return true;
}

bool PdfDictionary::SetAtInteger(ByteStringView key, int32_t value) {
  return SetAt(key, New<PdfNumber>(value));
}

bool PdfDictionary::SetAtNumber(ByteStringView key, FixedNumber value) {
  return SetAt(key, New<PdfNumber>(value));
}

bool PdfDictionary::SetAtName(ByteStringView key, const ByteString& name) {
  return SetAt(key, New<PdfName>(name));
}

bool PdfDictionary::SetAtString(ByteStringView key, const ByteString& bytes) {
  return SetAt(key, New<PdfString>(bytes));
}

bool PdfDictionary::SetAtReference(ByteStringView key, IndirectObjectHolder* holder,
                                   uint32_t objNum) {
  return SetAt(key, New<PdfReference>(holder, objNum));
}

// Release ignores null, which covers a missing key.
void PdfDictionary::RemoveAt(ByteStringView key) { PdfObject::Release(keys_.Remove(key)); }

void PdfDictionary::ReplaceKey(ByteStringView oldKey, ByteStringView newKey) {
  // Leaving early for a missing old key also keeps the value already under newKey, which must go
  // only when another takes its place.
  if (oldKey == newKey || !keys_.Find(oldKey)) return;
  // The old key's bytes may lie in this store: copy them before the slot goes.
  ByteString newKeyCopy(newKey);
  PdfObject* value = keys_.Remove(oldKey);
  // Between Remove and SetAt nothing owns the value. SetAt takes it over whether or not it can be
  // stored.
  if (value) SetAt(newKeyCopy.AsView(), value);
}

PdfObject* PdfDictionary::GetNextElement(int32_t& position, ByteStringView& key) const {
  // Asking again after the end is harmless: the position stays 0 and the key comes back empty.
  if (position <= 0) {
    position = 0;
    key = ByteStringView();
    return nullptr;
  }
  key = keys_.GetKeyAt(position);
  PdfObject* value = keys_.GetValueAt(position);
  // Moved on only after the key and value are read. The last entry leaves 0 here, so callers test
  // the position before each call, not after it.
  position = keys_.GetNextPosition(position);
  return value;
}

PdfObject* PdfDictionary::GetNextElement(int32_t& position, ByteString& key) const {
  ByteStringView view;
  PdfObject* value = GetNextElement(position, view);
  key = ByteString(view);
  return value;
}

}  // namespace vz
