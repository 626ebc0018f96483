#include "engine/render/substitute_glyph_fit.h"

#include <algorithm>

#include FT_ADVANCES_H

#include "engine/page/builtin_font_mapper.h"
#include "engine/page/font.h"
#include "engine/page/font_globals.h"
#include "engine/page/font_manager.h"

namespace vz {
namespace {

// Beyond these the width belongs to another glyph than the one drawn (a
// broken encoding): the glyph keeps a shape that can still be read.
constexpr float kNarrowest = 0.5f;
constexpr float kWidest = 2.0f;

// Bold styles are a 24th of an em heavier (about the stem difference of a
// bold face).
constexpr double kBoldGrowth = 1.0 / 24;

}  // namespace

float SubstituteWidthScale(FT_Face face, const Font* font, int32_t glyph, int32_t width) {
  if (!face || !font || width <= 0 || glyph < 0 || font->HasEmbeddedProgram() ||
      !font->GetSubstFontInfo() || face->units_per_EM == 0)
    return 1;
  FT_Fixed advance = 0;
  if (FT_Get_Advance(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE, &advance) != 0 ||
      advance <= 0)
    return 1;
  const float own = static_cast<float>(advance) * 1000.0f / face->units_per_EM;
  return std::clamp(static_cast<float>(width) / own, kNarrowest, kWidest);
}

FT_Pos SubstituteStemStrength(FT_Face face, const Font* font, double emUnits, FT_Pos minBold) {
  const SubstFontInfo* subst = font ? font->GetSubstFontInfo() : nullptr;
  if (!face || !subst || font->HasEmbeddedProgram()) return 0;
  double strength = 0;
  if (subst->weight > 400)
    strength = std::max(static_cast<double>(minBold), emUnits * kBoldGrowth);
  FontGlobals* globals = GetFontGlobals();
  if (BuiltinFontMapper* mapper = globals ? globals->GetFontManager()->GetBuiltinMapper() : nullptr)
    strength += emUnits * mapper->GetStemCorrection(face);
  return static_cast<FT_Pos>(strength);
}

}  // namespace vz
