/*
 * Gives all object kinds one set of value getters, plus release and copying, by switching on the
 * stored kind and casting to the matching class. The getters for strings, numbers and dictionaries
 * first pass through ResolveForValue, which follows a reference through its holder and may
 * therefore start a parse. Clone copies an object tree recursively, with the nesting depth handed
 * down to bound the recursion. Objects that have an object number are outside Release, so
 * containers can call it on whatever they store.
 */
#include "engine/core/objects/pdf_object.h"

#include "engine/core/base/memory.h"
#include "engine/core/geometry/number_text.h"
#include "engine/core/objects/indirect_object_holder.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/owned_object.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_boolean.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_name.h"
#include "engine/core/objects/pdf_null.h"
#include "engine/core/objects/pdf_number.h"
#include "engine/core/objects/pdf_reference.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/pdf_string.h"
#include "engine/core/objects/stream_access.h"

namespace vz {

namespace {

}  // namespace

// A non-zero object number marks an indirect object, which the document's holder keeps; deleting
// it here would leave the holder and other references with a dangling pointer.
void PdfObject::Release(PdfObject* object) {
  if (!object || object->objNum_ != 0) return;
  Delete(object);
}

// The kind check is what makes the static_cast valid. References are not followed, and the result
// is mutable even though the method is const.
#define VZ_AS_KIND(Type, Kind, Method)                                                             \
  Type* PdfObject::Method() const {                                                                \
    return kind_ == ObjectKind::Kind ? static_cast<Type*>(const_cast<PdfObject*>(this)) : nullptr; \
  }
VZ_AS_KIND(PdfBoolean, Boolean, AsBoolean)
VZ_AS_KIND(PdfNumber, Number, AsNumber)
VZ_AS_KIND(PdfString, String, AsString)
VZ_AS_KIND(PdfName, Name, AsName)
VZ_AS_KIND(PdfArray, Array, AsArray)
VZ_AS_KIND(PdfDictionary, Dictionary, AsDictionary)
VZ_AS_KIND(PdfStream, Stream, AsStream)
VZ_AS_KIND(PdfReference, Reference, AsReference)
#undef VZ_AS_KIND

PdfObject* PdfObject::GetDirect() const {
  // Anything but a reference is its own direct object, so callers need not test the kind first.
  if (kind_ != ObjectKind::Reference) return const_cast<PdfObject*>(this);
  const PdfReference* ref = static_cast<const PdfReference*>(this);
  IndirectObjectHolder* holder = ref->GetHolder();
  if (!holder) return nullptr;
  // Null when the object cannot be had, for instance while its own parse is under way. The result
  // belongs to the holder, not the caller.
  return holder->GetIndirectObject(ref->GetRefObjNum());
}

const PdfObject* PdfObject::ResolveForValue() const {
  const PdfObject* direct = GetDirect();
  // Only one step is followed. If it lands on another reference, the getters see null and return
  // their empty value instead of chasing a chain that might be a loop.
  if (direct && direct->kind_ == ObjectKind::Reference) return nullptr;
  return direct;
}

ByteString PdfObject::GetString() const {
  const PdfObject* object = ResolveForValue();
  if (!object) return ByteString();
  switch (object->kind_) {
    case ObjectKind::Boolean:
      return ByteString(static_cast<const PdfBoolean*>(object)->GetValue() ? "true" : "false");
    case ObjectKind::Number:
      return static_cast<const PdfNumber*>(object)->GetString();
    case ObjectKind::String:
      return static_cast<const PdfString*>(object)->GetValue();
    case ObjectKind::Name:
      return static_cast<const PdfName*>(object)->GetValue();
    default:
      return ByteString();
  }
}

float PdfObject::GetNumber() const {
  const PdfObject* object = ResolveForValue();
  // A boolean gives 0 here, whereas GetInteger turns true into 1.
  if (!object || object->kind_ != ObjectKind::Number) return 0;
  return static_cast<const PdfNumber*>(object)->GetFloatValue();
}

int32_t PdfObject::GetInteger() const {
  const PdfObject* object = ResolveForValue();
  if (!object) return 0;
  if (object->kind_ == ObjectKind::Boolean)
    return static_cast<const PdfBoolean*>(object)->GetValue() ? 1 : 0;
  // The integer part is the floor, so -1.5 gives -2, not -1.
  if (object->kind_ == ObjectKind::Number)
    return static_cast<const PdfNumber*>(object)->GetIntegerValue();
  return 0;
}

PdfDictionary* PdfObject::GetDict() const {
  const PdfObject* object = ResolveForValue();
  if (!object) return nullptr;
  if (object->kind_ == ObjectKind::Dictionary)
    return static_cast<PdfDictionary*>(const_cast<PdfObject*>(object));
  // A stream answers with its own dictionary, so callers can read entries without telling the two
  // kinds apart.
  if (object->kind_ == ObjectKind::Stream) return static_cast<const PdfStream*>(object)->GetDict();
  return nullptr;
}

WideString PdfObject::GetUnicodeText() const {
  // Switches on this object's own kind without resolving, so a reference gives the empty string;
  // callers resolve it first.
  switch (kind_) {
    case ObjectKind::String:
      return DecodeTextString(static_cast<const PdfString*>(this)->GetValue());
    case ObjectKind::Name:
      return DecodeTextString(static_cast<const PdfName*>(this)->GetValue());
    case ObjectKind::Stream: {
      StreamAccess access;
      access.LoadAllData(this, false, 0, false);
      // The decoder takes a signed length, and a larger size would turn negative in the cast
      // below.
      if (access.GetSize() > static_cast<uint32_t>(INT32_MAX)) return WideString();
      return DecodeTextString(access.GetData(), static_cast<int32_t>(access.GetSize()));
    }
    default:
      return WideString();
  }
}

PdfObject* PdfObject::Clone(bool resolve) const { return CloneAtDepth(resolve, 0); }

// depth counts the containers around this object. An array, dictionary or stream at
// kMaxObjectNesting gives null, and the container being copied then leaves that entry out, so deep
// nesting cannot exhaust the stack.
PdfObject* PdfObject::CloneAtDepth(bool resolve, int depth) const {
  switch (kind_) {
    case ObjectKind::Boolean:
      return New<PdfBoolean>(static_cast<const PdfBoolean*>(this)->GetValue());
    case ObjectKind::Number:
      return New<PdfNumber>(static_cast<const PdfNumber*>(this)->GetFixed());
    case ObjectKind::String:
      return New<PdfString>(static_cast<const PdfString*>(this)->GetValue());
    case ObjectKind::Name:
      return New<PdfName>(static_cast<const PdfName*>(this)->GetValue());
    case ObjectKind::Null:
      return New<PdfNull>();
    case ObjectKind::Array: {
      if (depth >= kMaxObjectNesting) return nullptr;
      const PdfArray* source = static_cast<const PdfArray*>(this);
      // Owns the unfinished copy until Detach hands it to the caller.
      OwnedObject<PdfArray> copy(New<PdfArray>());
      if (!copy) return nullptr;
      for (int32_t i = 0; i < source->GetCount(); ++i) {
        const PdfObject* element = source->GetElement(i);
        if (!element) continue;
        // Passing false keeps nested references as references even under Clone(true). Otherwise a
        // page tree whose children refer to their parent would be copied round and round.
        PdfObject* element_copy = element->CloneAtDepth(false, depth + 1);
        // Add takes the copy over even when it cannot store it, so there is nothing to release
        // here.
        if (element_copy) copy->Add(element_copy);
      }
      return copy.Detach();
    }
    case ObjectKind::Dictionary: {
      if (depth >= kMaxObjectNesting) return nullptr;
      const PdfDictionary* source = static_cast<const PdfDictionary*>(this);
      OwnedObject<PdfDictionary> copy(New<PdfDictionary>());
      if (!copy) return nullptr;
      int32_t position = source->GetStartPosition();
      while (position) {
        ByteStringView key;
        const PdfObject* value = source->GetNextElement(position, key);
        // GetNextElement has already moved the position on, so skipping an entry cannot stall the
        // loop.
        if (!value) continue;
        PdfObject* value_copy = value->CloneAtDepth(false, depth + 1);
        // The key is a view into the source, which stays unchanged while the copy is filled.
        if (value_copy) copy->SetAt(key, value_copy);
      }
      return copy.Detach();
    }
    case ObjectKind::Stream: {
      if (depth >= kMaxObjectNesting) return nullptr;
      const PdfStream* source = static_cast<const PdfStream*>(this);
      OwnedObject<PdfDictionary> dict;
      if (source->GetDict()) {
        // The depth is not raised, so a stream and its dictionary count as one level. Cloning a
        // dictionary gives a dictionary or null, which makes the cast valid.
        dict.Reset(static_cast<PdfDictionary*>(source->GetDict()->CloneAtDepth(false, depth)));
        if (!dict) return nullptr;
      }
      StreamAccess access;
      access.LoadAllData(source, true, 0, false);
      uint32_t size = access.GetSize();
      OwnedBytes data(access.DetachData());
      // Without bytes the copy must not claim a length.
      if (!data) size = 0;
      PdfStream* copy = New<PdfStream>(data.Get(), size, dict.Get());
      if (!copy) return nullptr;
      // Both are given up only now that the copy exists; had New failed, data and dict would have
      // freed them on return.
      data.Release();
      dict.Detach();
      return copy;
    }
    case ObjectKind::Reference: {
      const PdfReference* ref = static_cast<const PdfReference*>(this);
      // The new reference shares the holder and number, so the target is neither parsed nor
      // copied.
      if (!resolve) return New<PdfReference>(ref->GetHolder(), ref->GetRefObjNum());
      const PdfObject* target = GetDirect();
      if (!target) return nullptr;
      // One level only: an indirect object that is itself a reference is
      // copied as a reference, so that "5 0 obj 5 0 R" cannot loop.
      return target->CloneAtDepth(false, depth);
    }
  }
  // Each case above returns, so only a kind outside the listed ones gets here.
  return nullptr;
}

}  // namespace vz
