#include "engine/render/text_render.h"

#include <memory>

#include "engine/core/base/memory.h"
#include "engine/core/geometry/matrix.h"
#include "engine/page/color_space.h"
#include "engine/page/font.h"
#include "engine/page/path_data.h"
#include "engine/page/path_object.h"
#include "engine/page/text_object.h"
#include "engine/render/char_pos_iterator.h"
#include "engine/render/font_glyph_cache.h"
#include "engine/render/render_context.h"
#include "engine/render/render_status.h"
#include "engine/render/text_drawing.h"

namespace vz {
namespace {

// Stroked outlines need outlines: a face, or a provider that gives them.
bool CanStroke(const Font& font) {
  const SubstFontInfo* subst = font.GetSubstFontInfo();
  return font.GetFace() || (subst && (subst->flags & kSubstProviderOutlines));
}

// Whether the colour the object paints with (its own, else the walk's) is a pattern.
bool PaintsPattern(const RenderStatus& status, const TextObject& text, bool stroke) {
  const ColorState* own = text.colorState.Get();
  const ColorState* inherited = status.GetInheritedStates().colorState.Get();
  for (const ColorState* colors : {own, inherited}) {
    if (!colors) continue;
    const ColorSpace* space = (stroke ? colors->strokeColor : colors->fillColor).GetColorSpace();
    if (space) return space->GetFamily() == kColorSpacePattern;
  }
  return false;
}

bool IsLinearIdentity(const float* m) { return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1; }

}  // namespace

void RenderPatternText(RenderStatus* status, const TextObject* text, Font* font, float fontSize,
                       const Matrix& textMatrix, bool fill, bool stroke) {
  // All outlines in one path of text space, painted by the path walk, which
  // fills and strokes patterns: the pattern is drawn once for the string.
  PathObject outlines;
  outlines.CopyStates(*text);
  PathData* path = outlines.path.New();
  if (!path) return;
  CharPosIterator chars(text->GetCount(), text->GetCodes(), text->GetPositions(), font, fontSize,
                        GetFontGlyphCache(font));
  for (int32_t i = 0; i < text->GetCount(); ++i) {
    if (!chars.Load(i)) continue;
    Matrix placement;
    PathData* built = nullptr;
    const PathData* glyph = chars.GetGlyphPath(placement, &built);
    std::unique_ptr<PathData, EngineDeleter> owned(built);
    if (glyph) path->Append(*glyph, &placement);
  }
  if (path->GetPointCount() == 0) return;
  outlines.matrix = textMatrix;
  outlines.fillMode = fill ? kPathFillWinding : kPathNoFill;
  outlines.stroke = stroke;
  outlines.CalcBoundingBox();
  status->DrawPathObject(&outlines);
}

bool RenderTextObject(RenderStatus* status, const TextObject* text, PathData* clipPath) {
  if (!status || !text) return true;
  const TextState* state = text->textState.Get();
  Font* font = state ? state->GetFont() : nullptr;
  const int32_t count = text->GetCount();
  if (count <= 0 || !font) return true;
  if (font->GetFontType() == FontType::Type3) {
    // Its glyphs paint themselves: they give no outlines to clip with, and
    // invisible text stays invisible.
    if (!clipPath && state->renderMode != 3 && state->renderMode != 7)
      RenderType3Text(status, text);
    return true;
  }

  bool fill = false;
  bool stroke = false;
  if (!clipPath) {
    switch (state->renderMode) {
      case 3:
      case 7:
        return true;  // invisible (mode 7 only clips, which the walk does)
      case 1:
      case 5:
        (CanStroke(*font) ? stroke : fill) = true;
        break;
      case 2:
      case 6:
        fill = true;
        stroke = CanStroke(*font);
        break;
      default:
        fill = true;
        break;
    }
  }
  Matrix textMatrix = text->GetTextMatrix();
  if ((fill && PaintsPattern(*status, *text, false)) ||
      (stroke && PaintsPattern(*status, *text, true))) {
    RenderPatternText(status, text, font, state->fontSize, textMatrix, fill, stroke);
    return true;
  }
  const uint32_t fillArgb = fill ? status->GetFillArgb(text) : 0;
  const uint32_t strokeArgb = stroke ? status->GetStrokeArgb(text) : 0;
  RenderDevice* device = status->GetDevice();
  if (fill && !stroke && !clipPath) {
    Matrix toDevice = textMatrix;
    toDevice.Concat(status->GetMatrix());
    return DrawNormalText(device, count, text->GetCodes(), text->GetPositions(), font,
                          state->fontSize, &toDevice, fillArgb,
                          &status->GetContext()->GetOptions());
  }
  Matrix userToDevice = status->GetMatrix();
  if (stroke && !IsLinearIdentity(state->ctm)) {
    // Line width and dashes apply in user space: the outlines go through the
    // CTM's linear part on the way to the device.
    Matrix ctm;
    ctm.Set(state->ctm[0], state->ctm[2], state->ctm[1], state->ctm[3], 0, 0);
    Matrix inverse;
    if (inverse.SetInverse(ctm)) {
      textMatrix.Concat(inverse);
      userToDevice = ctm;
      userToDevice.Concat(status->GetMatrix());
    }
  }
  return DrawTextPath(device, count, text->GetCodes(), text->GetPositions(), font,
                      state->fontSize, &textMatrix, &userToDevice, text->graphState.Get(),
                      fillArgb, strokeArgb, clipPath);
}

}  // namespace vz
