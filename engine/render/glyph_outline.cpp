/*
 * Converts FreeType outlines to paths in em units. BuildGlyphPath loads the glyph at a fixed 64
 * pixels per em, fits and emboldens it for a substitute face, and passes it to PathFromOutline.
 * That decomposes the outline twice with the same callbacks, once to count points and once to
 * write them. Fonts without a face skip all this and take the external provider's path.
 */
#include "engine/render/glyph_outline.h"

#include <memory>

#include FT_OUTLINE_H

#include "engine/core/base/memory.h"
#include "engine/page/external_font_provider.h"
#include "engine/page/font.h"
#include "engine/page/font_globals.h"
#include "engine/page/path_data.h"
#include "engine/render/glyph_rasterizer.h"
#include "engine/render/substitute_glyph_fit.h"

namespace vz {
namespace {

using PathPtr = std::unique_ptr<PathData, EngineDeleter>;

// 26.6 units at 64 pixels per em.
constexpr float kUnitsPerEm = 4096.0f;

// Both passes of the decomposition: the first (no path) only counts points.
struct OutlineWriter {
  PathData* path = nullptr;
  // Points so far; in the writing pass also the next slot to fill, so lowering it discards points.
  int32_t count = 0;
  // The pen position, kept because FreeType hands ConicTo the control and end points but not the
  // start.
  FT_Vector current = {0, 0};

  // Coordinates are divided by 4096, so 2048 becomes 0.5 em.
  void Add(FT_Pos x, FT_Pos y, uint8_t type) {
    if (path && count < path->GetPointCount())
      path->SetPoint(count, static_cast<float>(x) / kUnitsPerEm,
                     static_cast<float>(y) / kUnitsPerEm, type);
    ++count;
  }

  bool Same(int32_t i, int32_t j) const {
    return path->GetPointX(i) == path->GetPointX(j) && path->GetPointY(i) == path->GetPointY(j);
  }

  // Drops a contour that ended where it began without going anywhere.
  void TrimDegenerate() {
    if (!path) return;
    // FreeType closes a contour with a line back to its start, so a single-point contour arrives
    // as a move and a line to the same place.
    if (count >= 2 && path->GetFlag(count - 2) == kPathMoveTo && Same(count - 2, count - 1)) {
      count -= 2;
      return;
    }
    // The same for a contour of one curve whose four points coincide.
    if (count >= 4 && path->GetFlag(count - 4) == kPathMoveTo &&
        (path->GetFlag(count - 3) & kPathKindMask) == kPathBezierTo &&
        (path->GetFlag(count - 2) & kPathKindMask) == kPathBezierTo &&
        (path->GetFlag(count - 1) & kPathKindMask) == kPathBezierTo && Same(count - 4, count - 3) &&
        Same(count - 4, count - 2) && Same(count - 4, count - 1)) {
      count -= 4;
    }
  }

  // Adds the close flag to the last point kept. If the contour just before was trimmed, this marks
  // the previous one again, which changes nothing.
  void CloseLast() {
    if (path && count > 0)
      path->SetPoint(count - 1, path->GetPointX(count - 1), path->GetPointY(count - 1),
                     static_cast<uint8_t>(path->GetFlag(count - 1) | kPathCloseFlag));
  }
};

OutlineWriter* Writer(void* user) { return static_cast<OutlineWriter*>(user); }

int MoveTo(const FT_Vector* to, void* user) {
  OutlineWriter* w = Writer(user);
  // A new contour ends the one before it. Trimming comes first, so the close flag goes on a point
  // that stays.
  w->TrimDegenerate();
  w->CloseLast();
  w->Add(to->x, to->y, kPathMoveTo);
  w->current = *to;
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  OutlineWriter* w = Writer(user);
  w->Add(to->x, to->y, kPathLineTo);
  w->current = *to;
  return 0;
}

// The cubic with the quadratic's shape, in whole 26.6 units.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  OutlineWriter* w = Writer(user);
  const FT_Vector q = w->current;
  // Each cubic control point lies two thirds of the way from an end point to the quadratic's
  // control. For x values 0, 300 and 600 they come out at 200 and 400.
  w->Add(q.x + 2 * (control->x - q.x) / 3, q.y + 2 * (control->y - q.y) / 3, kPathBezierTo);
  w->Add(control->x + (to->x - control->x) / 3, control->y + (to->y - control->y) / 3,
         kPathBezierTo);
  w->Add(to->x, to->y, kPathBezierTo);
  w->current = *to;
  return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to,
            void* user) {
  OutlineWriter* w = Writer(user);
  w->Add(control1->x, control1->y, kPathBezierTo);
  w->Add(control2->x, control2->y, kPathBezierTo);
  w->Add(to->x, to->y, kPathBezierTo);
  w->current = *to;
  return 0;
}

const FT_Outline_Funcs kOutlineFuncs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};

}  // namespace

PathData* PathFromOutline(const FT_Outline& outline) {
  FT_Outline copy = outline;  // FreeType's signature wants a mutable outline
  // Without a path the counter trims nothing, so its count is an upper bound on what the second
  // pass writes.
  OutlineWriter counter;
  if (FT_Outline_Decompose(&copy, &kOutlineFuncs, &counter) != 0 || counter.count <= 0)
    return nullptr;
  PathPtr path(New<PathData>());
  if (!path || !path->SetPointCount(counter.count)) return nullptr;
  OutlineWriter writer;
  writer.path = path.get();
  if (FT_Outline_Decompose(&copy, &kOutlineFuncs, &writer) != 0) return nullptr;
  // No further MoveTo follows the last contour, so it is trimmed and closed here.
  writer.TrimDegenerate();
  if (writer.count <= 0) return nullptr;
  path->TrimPoints(writer.count);
  writer.CloseLast();
  return path.release();
}

PathData* BuildGlyphPath(Font* font, uint32_t charCode, int32_t width) {
  if (!font) return nullptr;
  const int32_t glyph = font->GlyphFromCharCode(charCode);
  if (glyph < 0) return nullptr;
  const SubstFontInfo* subst = font->GetSubstFontInfo();
  FT_Face face = font->GetFace();
  if (!face) {
    FontGlobals* globals = GetFontGlobals();
    ExternalFontProvider* provider = globals ? globals->GetExternalFontProvider() : nullptr;
    if (!provider) return nullptr;
    return provider->GetGlyphPath(subst ? subst->charset : 0, static_cast<uint16_t>(glyph), font,
                                  charCode);
  }

  // Compared again at the end: a path made while memory ran out may be incomplete and is thrown
  // away.
  const uint32_t failures = MemExhaustionCount();
  PathPtr path;
  // Before the glyph is loaded: measuring it may use the face's slot.
  const float fit = SubstituteWidthScale(face, font, glyph, width);
  // A face keeps its transform between loads, so one set for an earlier glyph would distort this
  // outline.
  FT_Set_Transform(face, nullptr, nullptr);
  // 64 pixels per em gives the 4096 units that PathFromOutline divides by; the zero width means
  // the same as the height.
  if (FT_Set_Pixel_Sizes(face, 0, 64) == 0 && LoadOutline(face, glyph) &&
      face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline& outline = face->glyph->outline;
    if (fit != 1) {
      // 16.16 fixed point, widths only: a fit of 0.75 becomes 49152 and heights stay as they are.
      FT_Matrix stretch = {static_cast<FT_Fixed>(fit * 65536), 0, 0, 0x10000};
      FT_Outline_Transform(&outline, &stretch);
    }
    // Emboldening follows the stretch so the added stem weight is not itself scaled by the fit.
    const FT_Pos stems = SubstituteStemStrength(face, font, kUnitsPerEm, 0);
    if (stems != 0) FT_Outline_Embolden(&outline, stems);
    path.reset(PathFromOutline(outline));
  }
  if (MemExhaustionCount() != failures) path.reset();
  MemRaiseDeferredFailure();
  return path.release();
}

}  // namespace vz
