#ifndef VZ_ENGINE_CORE_OBJECTS_PDF_DICTIONARY_H
#define VZ_ENGINE_CORE_OBJECTS_PDF_DICTIONARY_H

// A dictionary object: name keys (compared by length and bytes) and owned
// values. Getters give null, the empty string or 0 for a missing key.

#include "engine/core/geometry/fixed_number.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"
#include "engine/core/objects/dict_key_store.h"
#include "engine/core/objects/pdf_object.h"

namespace vz {

class PdfDictionary : public PdfObject {
 public:
  PdfDictionary() : PdfObject(ObjectKind::Dictionary) {}
  ~PdfDictionary() override;

  int32_t GetCount() const { return keys_.GetCount(); }

  // The value as stored, or null.
  PdfObject* GetElement(ByteStringView key) const;
  // The value with a reference resolved, or null.
  PdfObject* GetElementValue(ByteStringView key) const;
  ByteString GetString(ByteStringView key) const;
  int32_t GetInteger(ByteStringView key) const;
  // The default only when the key is missing; a value that is not a number
  // gives 0.
  int32_t GetInteger(ByteStringView key, int32_t defaultValue) const;
  float GetNumber(ByteStringView key) const;
  // The resolved value if of that kind (GetDict: also a stream's dictionary).
  PdfDictionary* GetDict(ByteStringView key) const;
  PdfArray* GetArray(ByteStringView key) const;
  PdfStream* GetStream(ByteStringView key) const;
  // The resolved array value converted as PdfArray does; else all 0 / identity.
  FloatRect GetRect(ByteStringView key) const;
  Matrix GetMatrix(ByteStringView key) const;
  bool KeyExist(ByteStringView key) const;

  // The dictionary takes the object over (also when it cannot be stored: it is
  // then released and false returned). Setting the value already stored does
  // nothing; otherwise the old value is released. A null object removes the
  // key. The empty name is a key like any other.
  bool SetAt(ByteStringView key, PdfObject* object);
  bool SetAtInteger(ByteStringView key, int32_t value);
  bool SetAtNumber(ByteStringView key, FixedNumber value);
  bool SetAtName(ByteStringView key, const ByteString& name);
  bool SetAtString(ByteStringView key, const ByteString& bytes);
  bool SetAtReference(ByteStringView key, IndirectObjectHolder* holder, uint32_t objNum);
  // Releases the value and removes the key (a missing key: nothing).
  void RemoveAt(ByteStringView key);
  // Moves the value to the new key (a missing old key: nothing); a value
  // already under the new key is released.
  void ReplaceKey(ByteStringView oldKey, ByteStringView newKey);

  // Iteration in slot order: position 0 ends it.
  int32_t GetStartPosition() const { return keys_.GetFirstPosition(); }
  // The value as stored at position (its key in key), position moved on.
  PdfObject* GetNextElement(int32_t& position, ByteString& key) const;
  // The same without copying the key (the view lives as long as the entry).
  PdfObject* GetNextElement(int32_t& position, ByteStringView& key) const;

  const DictKeyStore& GetKeyStore() const { return keys_; }
  // Frees the key storage that a finished parse left unused.
  void ShrinkToFit() { keys_.ShrinkToFit(); }

 private:
  DictKeyStore keys_;
};

}  // namespace vz

#endif
