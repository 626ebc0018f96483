#include "engine/core/objects/indirect_object_holder.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/core/base/memory.h"
#include "engine/core/objects/document_parser_base.h"
#include "engine/core/objects/owned_object.h"
#include "engine/core/objects/pdf_object.h"

namespace vz {

IndirectObjectHolder::IndirectObjectHolder(DocumentParserBase* parser)
    : parser_(parser), lastObjNum_(0) {
  if (parser_) {
    int32_t last = parser_->GetLastObjNum();
    lastObjNum_ = last > 0 ? static_cast<uint32_t>(last) : 0;
  }
}

IndirectObjectHolder::~IndirectObjectHolder() {
  // The map's order is a hash's, which scatters the objects over the heap:
  // freeing them in that order missed the cache at nearly every object and
  // made the heap merge its free blocks in the same random order. In address
  // order, closing a document of many objects costs a fraction of that.
  const size_t count = static_cast<size_t>(objects_.GetCount());
  PdfObject** held = count > 1 && count <= SIZE_MAX / sizeof(PdfObject*)
                         ? static_cast<PdfObject**>(MemAllocQuiet(count * sizeof(PdfObject*)))
                         : nullptr;
  if (held) {
    size_t n = 0;
    objects_.ForEach([&](uint32_t, void* value) { held[n++] = static_cast<PdfObject*>(value); });
    std::sort(held, held + n, std::less<PdfObject*>());
    for (size_t i = 0; i < n; ++i) Delete(held[i]);
    MemFree(held);
  } else {
    objects_.ForEach([](uint32_t, void* value) { Delete(static_cast<PdfObject*>(value)); });
  }
  objects_.Clear();
}

PdfObject* IndirectObjectHolder::GetHeldObject(uint32_t objNum) const {
  return static_cast<PdfObject*>(objects_.Get(objNum));
}

bool IndirectObjectHolder::IsParsing(uint32_t objNum) const {
  for (const ParseFrame* frame = parsing_; frame; frame = frame->outer) {
    if (frame->objNum == objNum) return true;
  }
  return false;
}

PdfObject* IndirectObjectHolder::GetIndirectObject(uint32_t objNum) {
  // Number 0 marks direct objects, so no indirect object can be held under it.
  if (objNum == 0) return nullptr;
  if (PdfObject* held = GetHeldObject(objNum)) return held;
  if (!parser_) return nullptr;
  if (IsParsing(objNum) || parseDepth_ >= kMaxNestedParses) {
    ++refusals_;
    return nullptr;
  }
  if (failed_.Get(objNum)) return nullptr;

  const uint32_t refusals = refusals_;
  const uint32_t exhaustions = MemExhaustionCount();
  PdfObject* object = nullptr;
  {
    ParseFrame frame{objNum, parsing_};
    struct Pop {
      IndirectObjectHolder* holder;
      ParseFrame* outer;
      ~Pop() {
        holder->parsing_ = outer;
        --holder->parseDepth_;
      }
    } pop{this, parsing_};
    parsing_ = &frame;
    ++parseDepth_;
    object = parser_->ParseIndirectObject(this, objNum);
  }
  if (!object) {
    if (refusals_ == refusals && MemExhaustionCount() == exhaustions) failed_.Set(objNum, this);
    return nullptr;
  }
  // An object already held elsewhere is not taken over a second time.
  if (object->GetObjNum() != 0) return object;
  // A nested parse may have stored this number meanwhile (it cannot, while the
  // number is marked as under way, but stay safe): keep the first one.
  OwnedObject<PdfObject> hold(object);
  if (PdfObject* held = GetHeldObject(objNum)) return held;
  if (!objects_.Set(objNum, object)) return nullptr;
  hold.Detach();
  object->SetObjNum(objNum);
  if (objNum > lastObjNum_) lastObjNum_ = objNum;
  return object;
}

}  // namespace vz
