#ifndef VZ_ENGINE_PAGE_SHADING_PATTERN_H
#define VZ_ENGINE_PAGE_SHADING_PATTERN_H

// A shading, either behind a shading pattern (PatternType 2) or painted by
// the sh operator: its type, colour space and functions, loaded on first use.

#include <cstdint>

#include "engine/page/pattern.h"

namespace vz {

class ColorSpace;
class PdfFunction;

class ShadingPattern : public Pattern {
 public:
  static constexpr int32_t kMaxFunctions = 4;

  // For sh the object is the shading itself (no pattern object, identity
  // matrix); for a pattern it is the pattern dictionary, whose /Matrix and
  // /Shading are read.
  ShadingPattern(Document* document, PdfObject* object, bool forSh);
  ~ShadingPattern() override;  // deletes the functions, not the colour space

  // Reads the functions, the colour space (from the document's cache) and the
  // type, once: true at once when loaded. A shading without a dictionary or
  // ColorSpace, with a function that does not load, or of a type other than 1
  // to 7 fails, and is tried again on its next use.
  bool Load();

  // The shading dictionary or stream (borrowed).
  PdfObject* GetShadingObject() const { return shadingObject_; }
  bool IsForSh() const { return forSh_ != 0; }
  // 0 until loaded.
  int32_t GetShadingType() const { return shadingType_; }
  // Borrowed from the document's cache.
  ColorSpace* GetColorSpace() const { return colorSpace_; }
  // The first function count entries are set.
  PdfFunction* const* GetFunctions() const { return functions_; }
  int32_t CountFunctions() const { return functionCount_; }

 private:
  void DeleteFunctions();
  bool LoadFunctions(const PdfObject* entry);

  PdfObject* shadingObject_ = nullptr;
  int32_t forSh_;
  int32_t shadingType_ = 0;
  ColorSpace* colorSpace_ = nullptr;
  PdfFunction* functions_[kMaxFunctions] = {};
  int32_t functionCount_ = 0;
};

}  // namespace vz

#endif
