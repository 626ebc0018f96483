#include "engine/render/pattern_render.h"

#include "engine/page/color_space.h"
#include "engine/page/color_state.h"
#include "engine/page/path_object.h"

namespace vz {

namespace {

bool IsPatternColor(const ColorValue& color) {
  const ColorSpace* space = color.GetColorSpace();
  return space && space->GetFamily() == kColorSpacePattern;
}

}  // namespace

// Pattern cells are not drawn yet; what a pattern paints is left empty
// rather than painted in the pattern's underlying colour.
void DrawPathPatterns(RenderStatus*, const PathObject* path, int32_t& fillMode, bool& stroke) {
  const ColorState* colors = path->colorState.Get();
  if (!colors) return;
  if (fillMode != 0 && IsPatternColor(colors->fillColor)) fillMode = 0;
  if (stroke && IsPatternColor(colors->strokeColor)) stroke = false;
}

}  // namespace vz
