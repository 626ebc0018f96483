#ifndef VZ_ENGINE_CORE_OBJECTS_PDF_REFERENCE_H
#define VZ_ENGINE_CORE_OBJECTS_PDF_REFERENCE_H

// An indirect reference: a holder and an object number (the generation is not
// kept). A reference without a holder never resolves.

#include "engine/core/objects/pdf_object.h"

namespace vz {

class IndirectObjectHolder;

class PdfReference : public PdfObject {
 public:
  PdfReference(IndirectObjectHolder* holder, uint32_t refObjNum)
      : PdfObject(ObjectKind::Reference), holder_(holder), refObjNum_(refObjNum) {}

  IndirectObjectHolder* GetHolder() const { return holder_; }
  uint32_t GetRefObjNum() const { return refObjNum_; }
  void SetRef(IndirectObjectHolder* holder, uint32_t refObjNum) {
    holder_ = holder;
    refObjNum_ = refObjNum;
  }

 private:
  IndirectObjectHolder* holder_;
  uint32_t refObjNum_;
};

}  // namespace vz

#endif
