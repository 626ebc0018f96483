#ifndef VZ_ENGINE_CORE_OBJECTS_PDF_OBJECT_H
#define VZ_ENGINE_CORE_OBJECTS_PDF_OBJECT_H

// The in-memory form of a PDF object: one base class and nine kinds.
//
// Ownership: a direct object (object number 0) belongs to its container or to
// the code that made it and is destroyed with PdfObject::Release. An indirect
// object (object number set) belongs to the IndirectObjectHolder of its
// document; Release leaves it alone.
//
// Getters never fail loudly: a value of the wrong kind or a reference that
// cannot be resolved gives the default (null, empty string, 0). References are
// followed one level: an indirect object that is itself a reference does not
// resolve any further, so that no chain of references can loop.
//
// The kinds are told apart by GetKind (there is no run-time type information);
// the As* helpers give the typed pointer or null.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/base/wide_string.h"

namespace vz {

class IndirectObjectHolder;
class PdfArray;
class PdfBoolean;
class PdfDictionary;
class PdfName;
class PdfNull;
class PdfNumber;
class PdfReference;
class PdfStream;
class PdfString;

enum class ObjectKind : int32_t {
  Boolean = 1,
  Number = 2,
  String = 3,
  Name = 4,
  Array = 5,
  Dictionary = 6,
  Stream = 7,
  Null = 8,
  Reference = 9,
};

// Arrays and dictionaries nest at most this many levels (the outermost is 1);
// every recursive walk over objects stops there.
constexpr int kMaxObjectNesting = 64;

class PdfObject {
 public:
  virtual ~PdfObject() = default;
  PdfObject(const PdfObject&) = delete;
  PdfObject& operator=(const PdfObject&) = delete;

  // Destroys a direct object; indirect objects and null are ignored.
  static void Release(PdfObject* object);

  ObjectKind GetKind() const { return kind_; }
  // 0 for a direct object.
  uint32_t GetObjNum() const { return objNum_; }
  // Set by the holder when it takes the object in.
  void SetObjNum(uint32_t objNum) { objNum_ = objNum; }
  bool IsIndirect() const { return objNum_ != 0; }

  bool IsBoolean() const { return kind_ == ObjectKind::Boolean; }
  bool IsNumber() const { return kind_ == ObjectKind::Number; }
  bool IsString() const { return kind_ == ObjectKind::String; }
  bool IsName() const { return kind_ == ObjectKind::Name; }
  bool IsArray() const { return kind_ == ObjectKind::Array; }
  bool IsDictionary() const { return kind_ == ObjectKind::Dictionary; }
  bool IsStream() const { return kind_ == ObjectKind::Stream; }
  bool IsNull() const { return kind_ == ObjectKind::Null; }
  bool IsReference() const { return kind_ == ObjectKind::Reference; }

  // The object as that kind, or null when it is another kind (no resolving).
  PdfBoolean* AsBoolean() const;
  PdfNumber* AsNumber() const;
  PdfString* AsString() const;
  PdfName* AsName() const;
  PdfArray* AsArray() const;
  PdfDictionary* AsDictionary() const;
  PdfStream* AsStream() const;
  PdfReference* AsReference() const;

  // A reference resolved through its holder (null when it cannot be, or when
  // it was made without a holder); any other object unchanged.
  PdfObject* GetDirect() const;

  // Boolean "true"/"false", a number as text, a string's or name's bytes; a
  // reference is resolved first; anything else gives the empty string.
  ByteString GetString() const;
  // A number's value; every other kind (a Boolean too) gives 0.
  float GetNumber() const;
  // A Boolean's value or a number's integer part (the floor); else 0.
  int32_t GetInteger() const;
  // A dictionary, or a stream's dictionary; else null.
  PdfDictionary* GetDict() const;
  // A string or name decoded as a text string, or a stream's decoded data
  // decoded the same way; everything else (a reference too) gives empty.
  WideString GetUnicodeText() const;

  // A new direct copy, or null when memory runs out. Containers are copied
  // with their references kept as references; with resolve set, a reference at
  // the top is replaced by a copy of the object it refers to (one level).
  // Streams become memory streams holding their (decrypted, still encoded)
  // bytes.
  PdfObject* Clone(bool resolve = false) const;

 protected:
  explicit PdfObject(ObjectKind kind) : kind_(kind), objNum_(0) {}

 private:
  friend class PdfArray;
  friend class PdfDictionary;
  friend class PdfStream;
  // Bounded copy: depth counts the containers entered so far.
  PdfObject* CloneAtDepth(bool resolve, int depth) const;
  // GetDirect, except that a reference that resolves to a reference gives null.
  const PdfObject* ResolveForValue() const;

  ObjectKind kind_;
  uint32_t objNum_;
};

}  // namespace vz

#endif
