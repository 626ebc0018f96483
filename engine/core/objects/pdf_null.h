/*
 * Represents the null object, which carries nothing but its kind.
 */
#ifndef VZ_ENGINE_CORE_OBJECTS_PDF_NULL_H
#define VZ_ENGINE_CORE_OBJECTS_PDF_NULL_H

#include "engine/core/objects/pdf_object.h"

namespace vz {

class PdfNull : public PdfObject {
 public:
  PdfNull() : PdfObject(ObjectKind::Null) {}
};

}  // namespace vz

#endif
