#include <cmath>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/numbers.h"
#include "engine/page/content_holder.h"
#include "engine/page/text_object.h"
#include "engine/page/type3_font.h"
#include "engine/render/font_glyph_cache.h"
#include "engine/render/glyph_bitmap.h"
#include "engine/render/glyph_mask_union.h"
#include "engine/render/glyph_memory_budget.h"
#include "engine/render/glyph_placement.h"
#include "engine/render/render_status.h"
#include "engine/render/text_render.h"
#include "engine/render/type3_glyph_cache.h"

namespace vz {
namespace {

// Origins this far out cannot be placed in 32-bit pixel arithmetic.
constexpr float kMaxOrigin = 1e8f;

void DrawPlaced(RenderDevice* device, const GlyphPlacement& glyph, uint32_t argb) {
  device->SetBitMask(glyph.mask, glyph.x + glyph.mask->GetLeft(), glyph.y - glyph.mask->GetTop(),
                     argb);
}

// The image glyphs gathered so far, one transfer for all of them.
void DrawBatch(RenderDevice* device, const GlyphPlacement* glyphs, int32_t count, uint32_t argb) {
  IntRect box = PlacedGlyphBox(glyphs, count, false);
  box.Intersect(device->GetClipBox());
  if (box.IsEmpty()) return;
  Bitmap mask;
  if (!mask.Create(static_cast<int>(box.Width()), static_cast<int>(box.Height()),
                   BitmapFormat::Mask8)) {
    for (int32_t i = 0; i < count; ++i)
      if (glyphs[i].mask) DrawPlaced(device, glyphs[i], argb);
    return;
  }
  std::memset(mask.GetBuffer(), 0, static_cast<size_t>(mask.GetPitch()) * mask.GetHeight());
  for (int32_t i = 0; i < count; ++i) {
    if (!glyphs[i].mask) continue;
    UniteMaskInto(&mask, glyphs[i].x + glyphs[i].mask->GetLeft() - box.left,
                  glyphs[i].y - glyphs[i].mask->GetTop() - box.top, glyphs[i].mask);
  }
  device->SetBitMask(&mask, box.left, box.top, argb);
}

}  // namespace

void RenderType3Text(RenderStatus* status, const TextObject* text) {
  const TextState* state = text->textState.Get();
  if (!state || !state->GetFont() || state->GetFont()->GetFontType() != FontType::Type3) return;
  Type3Font* font = static_cast<Type3Font*>(state->GetFont());
  RenderDevice* device = status->GetDevice();
  const int32_t count = text->GetCount();
  const int32_t* codes = text->GetCodes();
  const float* positions = text->GetPositions();
  const Matrix textMatrix = text->GetTextMatrix();
  // Glyph space to text space: the font matrix at the font size.
  Matrix charMatrix = font->GetFontMatrix();
  charMatrix.Scale(state->fontSize, state->fontSize);
  charMatrix.Concat(textMatrix);
  const uint32_t fill = status->GetFillArgb(text);
  Type3GlyphCache* cache = GetType3GlyphCache(font);
  if (cache) cache->GetBudget()->BeginDrawing();

  // While every glyph is an image, a display gets them all in one transfer.
  OwnedMemory<GlyphPlacement> batch;
  if (device->GetDeviceClass() == kDeviceDisplay && font->AreAllGlyphsImages() && count > 1) {
    batch.Reset(static_cast<GlyphPlacement*>(MemAllocArray(static_cast<size_t>(count),
                                                           sizeof(GlyphPlacement))));
    if (batch)
      std::memset(static_cast<void*>(batch.Get()), 0, sizeof(GlyphPlacement) * count);
  }
  for (int32_t i = 0; i < count; ++i) {
    const int32_t code = codes[i];
    if (code < 0) continue;
    float x = i == 0 || !positions ? 0 : positions[i - 1];
    float y = 0;
    textMatrix.TransformPoint(x, y);
    Type3Char* glyph = font->LoadChar(static_cast<uint32_t>(code));
    if (!glyph) continue;
    Matrix glyphMatrix{charMatrix.a, charMatrix.b, charMatrix.c, charMatrix.d, x, y};
    glyphMatrix.Concat(status->GetMatrix());
    if (glyph->content) {
      // A glyph that draws itself: what was gathered goes first, in order.
      if (batch) {
        DrawBatch(device, batch.Get(), count, fill);
        batch.Reset();
      }
      // An uncoloured (d1) glyph is a shape: whatever it fills or strokes is
      // painted in the text's fill colour.
      OwnedNew<GraphicStates> shapeStates(glyph->colored ? nullptr
                                                         : status->MakePatternStates(*text, false));
      const GraphicStates* parent = shapeStates ? shapeStates.Get() : text;
      RenderStatus nested(status->GetContext(), device, &glyphMatrix, nullptr, parent);
      nested.InheritAlpha(*status, text->generalState);
      device->SaveState();
      RenderObjectList(&nested, glyph->content);
      device->RestoreState();
      // The glyph's own text may have started drawings of its own.
      if (cache) cache->GetBudget()->BeginDrawing();
      continue;
    }
    if (!glyph->image || !cache) continue;
    if (!(std::fabs(glyphMatrix.e) < kMaxOrigin && std::fabs(glyphMatrix.f) < kMaxOrigin)) continue;
    GlyphPlacement placed;
    placed.mask = cache->LoadGlyph(static_cast<uint32_t>(code), glyphMatrix);
    if (!placed.mask) continue;
    placed.x = RoundNearest(glyphMatrix.e);
    placed.y = RoundNearest(glyphMatrix.f);
    if (batch)
      batch.Get()[i] = placed;
    else
      DrawPlaced(device, placed, fill);
  }
  if (batch) DrawBatch(device, batch.Get(), count, fill);
}

}  // namespace vz
