/*
 * Draws a run of characters in one fill colour. Large text with outlines goes to DrawTextPath; the
 * rest is placed glyph by glyph from cached masks, at whole device pixels. The masks are gathered
 * in one bitmap, cut to the clip box, and sent to the device in a single transfer: one bit deep
 * for mono text, otherwise grey or LCD blended.
 */
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/numbers.h"
#include "engine/page/font.h"
#include "engine/render/char_pos_iterator.h"
#include "engine/render/composite.h"
#include "engine/render/font_glyph_cache.h"
#include "engine/render/glyph_bitmap.h"
#include "engine/render/glyph_cache.h"
#include "engine/render/glyph_mask_union.h"
#include "engine/render/glyph_matrix_check.h"
#include "engine/render/glyph_memory_budget.h"
#include "engine/render/glyph_placement.h"
#include "engine/render/lcd_text_blend.h"
#include "engine/render/render_device.h"
#include "engine/render/render_options.h"
#include "engine/render/text_drawing.h"

namespace vz {
namespace {

// The placement array is raw memory from MemAllocArray, so it is freed as a block and no
// destructors run.
struct FreeDeleter {
  void operator()(void* block) const { MemFree(block); }
};

// Origins this far out cannot be placed in 32-bit pixel arithmetic.
constexpr float kMaxOrigin = 1e8f;

bool FontHasOutlines(const Font& font) {
  const SubstFontInfo* subst = font.GetSubstFontInfo();
  return font.GetFace() || (subst && (subst->flags & kSubstProviderOutlines));
}

// Either axis being large is enough. Summing the absolute parts of an axis keeps the measure from
// vanishing when the text is turned by a quarter.
bool IsLargeText(const Matrix& glyphMatrix) {
  return std::fabs(glyphMatrix.a) + std::fabs(glyphMatrix.b) > kLargeTextPixels ||
         std::fabs(glyphMatrix.c) + std::fabs(glyphMatrix.d) > kLargeTextPixels;
}

// LCD needs everything at once: a suitable font, options that allow it (null options do), at least
// 16 bits per pixel and a device without alpha output. Anything less on a display falls back to
// grey.
int32_t ChooseAntiAlias(const RenderDevice& device, const Font& font,
                        const RenderOptions* options) {
  if (device.GetDeviceClass() != kDeviceDisplay || device.GetBPP() <= 1) return kGlyphMono;
  const SubstFontInfo* subst = font.GetSubstFontInfo();
  const bool lcdFont = font.GetFace() || (subst && (subst->flags & kSubstProviderLcd));
  const bool lcdAllowed = !options || (options->flags & kRenderLcdText);
  if (lcdFont && lcdAllowed && device.GetBPP() >= 16 &&
      !(device.GetRenderCaps() & kRenderCapAlphaOutput))
    return kGlyphLcd;
  return kGlyphGrey;
}

// Uniting the masks first means that overlapping glyphs are painted once, which matters for a
// translucent colour. If the mask cannot be made, the text is dropped and the result is still
// true.
bool DrawMonoText(RenderDevice* device, const GlyphPlacement* glyphs, int32_t count,
                  const IntRect& box, uint32_t argb) {
  Bitmap mask;
  if (!mask.Create(static_cast<int>(box.Width()), static_cast<int>(box.Height()),
                   BitmapFormat::Mask1))
    return true;
  mask.Clear(0);
  for (int32_t i = 0; i < count; ++i) {
    if (!glyphs[i].mask) continue;
    // The mask's top counts upwards from the baseline, so it is subtracted. An origin of (100,
    // 200) with left 2 and top 12 in a box at (95, 185) lands at (7, 3). Offsets can be negative,
    // since the box has been clipped.
    UniteMaskInto(&mask, glyphs[i].x + glyphs[i].mask->GetLeft() - box.left,
                  glyphs[i].y - glyphs[i].mask->GetTop() - box.top, glyphs[i].mask);
  }
  device->SetBitMask(&mask, box.left, box.top, argb);
  return true;
}

// Grey and LCD text: every mask into one work bitmap of the box, which the
// device receives in one transfer.
bool DrawSmoothText(RenderDevice* device, const GlyphPlacement* glyphs, int32_t count,
                    const IntRect& box, uint32_t argb, bool lcd, const RenderOptions* options) {
  const int width = static_cast<int>(box.Width());
  const int height = static_cast<int>(box.Height());
  BitmapFormat format = BitmapFormat::Rgb;
  if (device->GetBPP() == 8)
    format = BitmapFormat::Mask8;
  else if (device->GetRenderCaps() & kRenderCapAlphaOutput)
    format = BitmapFormat::Argb;
  Bitmap work;
  if (!work.Create(width, height, format)) return true;
  // Only an Rgb work bitmap starts from the device's own pixels; Mask8 and Argb skip the read and
  // start from zero.
  if (format != BitmapFormat::Rgb || !device->GetDIBits(&work, box.left, box.top)) {
    // A device that cannot be read back gets the text over transparency.
    if (format == BitmapFormat::Rgb && !work.Create(width, height, BitmapFormat::Argb)) return true;
    std::memset(work.GetBuffer(), 0, static_cast<size_t>(work.GetPitch()) * height);
  }
  // LCD blending needs the pixels beneath; over transparency it is grey.
  lcd = lcd && work.GetFormat() == BitmapFormat::Rgb;
  const bool swapped = options && (options->flags & kRenderLcdSwapped);
  // A coverage work mask gathers plain coverage; the colour comes with the transfer.
  const uint32_t colour = format == BitmapFormat::Mask8 ? 0xFFFFFFFF : argb;
  for (int32_t i = 0; i < count; ++i) {
    GlyphBitmap* mask = glyphs[i].mask;
    if (!mask) continue;
    const int left = glyphs[i].x + mask->GetLeft() - box.left;
    const int top = glyphs[i].y - mask->GetTop() - box.top;
    if (lcd) {
      BlendLcdGlyph(&work, left, top, *mask, argb, swapped);
    } else if (mask->GetBPP() == 8 && mask->GetWidth() > 0) {
      CompositeMask(&work, left, top, mask->GetWidth(), mask->GetHeight(), mask, colour, 0, 0,
                    kBlendNormal, nullptr);
    }
  }
  // Mask8 holds coverage alone and takes its colour here; the other formats already contain
  // coloured pixels.
  if (work.GetFormat() == BitmapFormat::Mask8)
    device->SetBitMask(&work, box.left, box.top, argb);
  else
    device->SetDIBits(&work, box.left, box.top, kBlendNormal);
  return true;
}

}  // namespace

// True also covers text that draws nothing, including when memory runs out. False can only come
// from DrawTextPath.
bool DrawNormalText(RenderDevice* device, int32_t count, const int32_t* codes,
                    const float* positions, Font* font, float fontSize, const Matrix* matrix,
                    uint32_t fillArgb, const RenderOptions* options) {
  if (!device || !font || !codes || count <= 0 || fillArgb == 0) return true;
  const Matrix textToDevice = matrix ? *matrix : Matrix();
  // One em in device pixels, y up as FreeType has it.
  Matrix glyphMatrix = textToDevice;
  // The negative y scale turns the axis over, as glyph outlines grow upwards and device rows
  // downwards.
  glyphMatrix.Scale(fontSize, -fontSize);
  const bool finite = std::isfinite(glyphMatrix.a) && std::isfinite(glyphMatrix.b) &&
                      std::isfinite(glyphMatrix.c) && std::isfinite(glyphMatrix.d) &&
                      std::isfinite(textToDevice.e) && std::isfinite(textToDevice.f);
  // Broken or degenerate text covers nothing.
  if (!finite || glyphMatrix.GetDeterminant() == 0) return true;
  // The text matrix already leads to device pixels, so it is passed as the first matrix and the
  // second stays null.
  if (IsLargeText(glyphMatrix) && FontHasOutlines(*font))
    return DrawTextPath(device, count, codes, positions, font, fontSize, &textToDevice, nullptr,
                        nullptr, fillArgb, 0, nullptr);

  const int32_t antiAlias = ChooseAntiAlias(*device, *font, options);
  GlyphCache* cache = GetFontGlyphCache(font);
  if (!cache) return true;
  std::unique_ptr<GlyphPlacement, FreeDeleter> placements(
      static_cast<GlyphPlacement*>(MemAllocArray(static_cast<size_t>(count), sizeof(GlyphPlacement))));
  if (!placements) return true;
  GlyphPlacement* glyphs = placements.get();
  // Zeroing gives each entry a null mask, so characters skipped in the loop below are passed over
  // by the drawing functions.
  std::memset(static_cast<void*>(glyphs), 0, sizeof(GlyphPlacement) * static_cast<size_t>(count));
  // The masks of this drawing stay until it has composited them.
  cache->GetBudget()->BeginDrawing();
  CharPosIterator chars(count, codes, positions, font, fontSize, cache);
  for (int32_t i = 0; i < count; ++i) {
    if (!chars.Load(i)) continue;
    float x = chars.GetOriginX();
    float y = chars.GetOriginY();
    textToDevice.TransformPoint(x, y);
    // The negated test also skips NaN, which must not reach the rounding.
    if (!(std::fabs(x) < kMaxOrigin && std::fabs(y) < kMaxOrigin)) continue;
    // The exact origin is kept beside the rounded one, so the rounding error of each glyph can
    // still be worked out.
    glyphs[i].exactX = x;
    glyphs[i].exactY = y;
    glyphs[i].x = RoundNearest(x);
    glyphs[i].y = RoundNearest(y);
    glyphs[i].mask = chars.GetGlyphBitmap(glyphMatrix, antiAlias);
  }
  // This comes before the box is measured, because it receives the placements for changing and the
  // box must fit their final positions.
  if (count > 1) AdjustGlyphSpacing(glyphs, count);
  const bool lcd = antiAlias == kGlyphLcd;
  IntRect box = PlacedGlyphBox(glyphs, count, lcd);
  // Limits the work bitmap to what can show, so a long run of text costs no more than the clip
  // area.
  box.Intersect(device->GetClipBox());
  if (box.IsEmpty()) return true;
  if (antiAlias == kGlyphMono) return DrawMonoText(device, glyphs, count, box, fillArgb);
  return DrawSmoothText(device, glyphs, count, box, fillArgb, lcd, options);
}

}  // namespace vz
