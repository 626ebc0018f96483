#ifndef VZ_ENGINE_PAGE_TILING_PATTERN_H
#define VZ_ENGINE_PAGE_TILING_PATTERN_H

// A tiling pattern: a cell of page content, parsed once into page objects,
// repeated every XStep and YStep in pattern space.

#include <cstdint>

#include "engine/core/geometry/rect.h"
#include "engine/page/pattern.h"

namespace vz {

class FormContent;

class TilingPattern : public Pattern {
 public:
  // Reads the pattern matrix; nothing else until Load.
  TilingPattern(Document* document, PdfObject* patternObject);
  ~TilingPattern() override;

  // Reads PaintType, the steps and BBox and parses the cell (its own
  // Resources apply), once: true at once when the cell exists. False for a
  // pattern that is not a stream.
  bool Load();

  // PaintType 1: the cell has its own colours; otherwise it is a stencil
  // painted in the colour that uses the pattern.
  bool IsColored() const { return colored_ != 0; }
  const FloatRect& GetBBox() const { return bbox_; }
  // Absolute values of /XStep and /YStep (0 when missing).
  float GetXStep() const { return xStep_; }
  float GetYStep() const { return yStep_; }
  // The parsed cell, owned; null until loaded.
  FormContent* GetForm() const { return form_; }

 private:
  int32_t colored_ = 0;
  FloatRect bbox_;
  float xStep_ = 0;
  float yStep_ = 0;
  FormContent* form_ = nullptr;
};

}  // namespace vz

#endif
