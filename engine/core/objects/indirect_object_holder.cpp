#include "engine/core/objects/indirect_object_holder.h"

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
  objects_.ForEach([](uint32_t, void* value) {
    PdfObject* object = static_cast<PdfObject*>(value);
    Delete(object);
  });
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
