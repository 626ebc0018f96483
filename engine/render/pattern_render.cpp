#include "engine/render/pattern_render.h"

#include "engine/page/color_space.h"
#include "engine/page/color_state.h"
#include "engine/page/general_state.h"
#include "engine/page/path_object.h"
#include "engine/page/pattern.h"
#include "engine/page/shading_pattern.h"
#include "engine/page/tiling_pattern.h"
#include "engine/render/render_context.h"
#include "engine/render/render_options.h"
#include "engine/render/render_status.h"
#include "engine/render/shading_color.h"
#include "engine/render/shading_render.h"
#include "engine/render/tiling_render.h"

namespace vz {

namespace {

bool IsPatternColor(const ColorValue& color) {
  const ColorSpace* space = color.GetColorSpace();
  return space && space->GetFamily() == kColorSpacePattern;
}

}  // namespace

void DrawShadingPattern(RenderStatus* status, ShadingPattern* pattern, const PathObject* object,
                        bool stroke) {
  if (!pattern->Load()) return;
  RenderDevice* device = status->GetDevice();
  // The clip to the outline is undone at the end, so that the object's own
  // clip is what its stroke and whatever follows are drawn under.
  device->SaveState();
  if (!status->ClipToPathObject(object, stroke)) {
    device->RestoreState();
    return;
  }
  Matrix matrix = pattern->GetPatternMatrix();
  matrix.Concat(status->GetPatternBaseMatrix());
  IntRect rect = object->GetTransformedBBox(&status->GetMatrix());
  rect.Intersect(device->GetClipBox());
  float alpha = 1;
  if (const GeneralState* general = object->generalState.Get())
    alpha = stroke ? general->strokeAlpha : general->fillAlpha;
  alpha *= stroke ? status->GetInheritedStrokeAlpha() : status->GetInheritedFillAlpha();
  const bool maskMode = status->GetContext()->GetOptions().colorMode == kColorSchemeAllWhite;
  if (!rect.IsEmpty())
    DrawShading(status, pattern, matrix, rect, static_cast<uint32_t>(ColorByteRounded(alpha)),
                maskMode);
  device->RestoreState();
}

void DrawPatternFill(RenderStatus* status, const PathObject* object, const ColorValue& color,
                     bool stroke) {
  Pattern* pattern = nullptr;
  int32_t count = 0;
  float components[16];
  if (!color.GetPattern(pattern, count, components) || !pattern) return;
  if (pattern->GetPatternType() == Pattern::kTilingPattern)
    DrawTilingPattern(status, static_cast<TilingPattern*>(pattern), object, stroke);
  else
    DrawShadingPattern(status, static_cast<ShadingPattern*>(pattern), object, stroke);
}

void DrawPathPatterns(RenderStatus* status, const PathObject* path, int32_t& fillMode,
                      bool& stroke) {
  const ColorState* colors = path->colorState.Get();
  if (!colors) return;
  // A tiling fill may stop between its tiles for a pause; the object is then
  // drawn again, skipping the pass that was finished and the tiles drawn.
  ObjectProgress& progress = status->GetProgress();
  if (fillMode != 0 && IsPatternColor(colors->fillColor)) {
    if (progress.pass == ObjectProgress::kFillPass)
      DrawPatternFill(status, path, colors->fillColor, false);
    fillMode = 0;
  }
  if (!progress.paused && stroke && IsPatternColor(colors->strokeColor)) {
    if (progress.pass != ObjectProgress::kStrokePass) {
      // A fill in a plain colour lies under the stroke: it is painted first
      // (once, not again when a paused stroke resumes).
      status->DrawPathColors(path, fillMode, false);
      progress.pass = ObjectProgress::kStrokePass;
      progress.tilesDone = 0;
    }
    fillMode = 0;
    DrawPatternFill(status, path, colors->strokeColor, true);
    stroke = false;
  }
  if (progress.paused) {
    // What is left, plain colours included, is drawn when the object resumes.
    fillMode = 0;
    stroke = false;
    return;
  }
  progress = ObjectProgress();
}

}  // namespace vz
