#ifndef VZ_ENGINE_PAGE_PATTERN_H
#define VZ_ENGINE_PAGE_PATTERN_H

// What a pattern colour or the sh operator paints with: a tiling pattern (a
// cell of page content repeated over the area) or a shading. Patterns are made
// by the document's cache and load on first use.

#include <cstdint>

#include "engine/core/geometry/matrix.h"

namespace vz {

class Document;
class PdfObject;

class Pattern {
 public:
  enum PatternType : int32_t { kTilingPattern = 1, kShadingPattern = 2 };

  virtual ~Pattern() = default;
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  // The pattern's stream or dictionary (borrowed); null for the shading of
  // an sh operator.
  PdfObject* GetPatternObject() const { return patternObject_; }
  PatternType GetPatternType() const { return type_; }
  // From pattern space to the default space of the content that uses it.
  const Matrix& GetPatternMatrix() const { return patternMatrix_; }
  Document* GetDocument() const { return document_; }

 protected:
  // The matrix is the pattern dictionary's /Matrix (identity without one).
  Pattern(Document* document, PdfObject* patternObject, PatternType type);

  PdfObject* patternObject_;
  PatternType type_;
  Matrix patternMatrix_;
  Document* document_;
};

}  // namespace vz

#endif
