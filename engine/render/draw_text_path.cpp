/*
 * Draws characters as outlines, and can also gather them into a clip path. Each glyph is copied,
 * moved into user space, painted if there is a device and a colour, then appended to the clip path
 * if one is given.
 */
#include <cmath>
#include <memory>

#include "engine/core/base/memory.h"
#include "engine/core/geometry/matrix.h"
#include "engine/page/path_data.h"
#include "engine/render/char_pos_iterator.h"
#include "engine/render/font_glyph_cache.h"
#include "engine/render/render_device.h"
#include "engine/render/text_drawing.h"

namespace vz {
namespace {

// A null matrix counts as finite, since it stands for no transform.
bool IsFinite(const Matrix* m) {
  return !m || (std::isfinite(m->a) && std::isfinite(m->b) && std::isfinite(m->c) &&
                std::isfinite(m->d) && std::isfinite(m->e) && std::isfinite(m->f));
}

}  // namespace

bool DrawTextPath(RenderDevice* device, int32_t count, const int32_t* codes,
                  const float* positions, Font* font, float fontSize, const Matrix* textToUser,
                  const Matrix* userToDevice, const GraphState* graphState, uint32_t fillArgb,
                  uint32_t strokeArgb, PathData* clipPath) {
  if (!font || !codes || count <= 0) return true;
  if (!IsFinite(textToUser) || !IsFinite(userToDevice) || !std::isfinite(fontSize)) return true;
  const bool paint = device && (fillArgb != 0 || strokeArgb != 0);
  if (!paint && !clipPath) return true;
  CharPosIterator chars(count, codes, positions, font, fontSize, GetFontGlyphCache(font));
  for (int32_t i = 0; i < count; ++i) {
    if (!chars.Load(i)) continue;
    Matrix placement;
    // Receives a path only when one is built for this call; owned then deletes it at the end of
    // the turn.
    PathData* built = nullptr;
    const PathData* outline = chars.GetGlyphPath(placement, &built);
    std::unique_ptr<PathData, EngineDeleter> owned(built);
    if (!outline) continue;
    // A copy, because the transform below must not alter the shared outline.
    PathData glyph(*outline);
    if (glyph.GetPointCount() == 0) continue;
    placement.Concat(textToUser);
    glyph.Transform(&placement);
    // A failed draw ends the whole run: this glyph and later ones do not reach the clip path.
    if (paint && !device->DrawPath(glyph, userToDevice, graphState, fillArgb, strokeArgb,
                                   fillArgb != 0 ? kFillNonZero | kFillNoRectSnap : kFillNone))
      return false;
    if (clipPath) clipPath->Append(glyph, userToDevice);
  }
  return true;
}

}  // namespace vz
