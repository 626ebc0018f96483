/*
 * Turns the image glyphs of a Type 3 font into masks and keeps them by glyph matrix and code.
 * LoadGlyph makes a text key from the matrix, finds the size cache for it and passes a callback to
 * RenderGlyph. RenderGlyph stretches upright glyphs between rows taken from that size cache's two
 * snap lists and transforms the others. The lists fill as glyphs are rendered, so the rows of a
 * glyph can depend on those rendered before it.
 */
#include "engine/render/type3_glyph_cache.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/numbers.h"
#include "engine/page/type3_font.h"
#include "engine/render/glyph_bitmap.h"
#include "engine/render/glyph_matrix_check.h"
#include "engine/render/glyph_memory_budget.h"

namespace vz {
namespace {

using BitmapPtr = std::unique_ptr<Bitmap, EngineDeleter>;
using MaskPtr = std::unique_ptr<GlyphBitmap, EngineDeleter>;

// Whether an image row has ink: a set bit of a 1-bit row, or a byte above 64.
bool RowHasInk(Bitmap& image, int row) {
  const uint8_t* bytes = image.GetScanline(row);
  if (!bytes) return false;
  const int width = image.GetWidth();
  if (image.GetBPP() == 1) {
    for (int x = 0; x < width; ++x)
      if ((bytes[x >> 3] >> (7 - (x & 7))) & 1) return true;
    return false;
  }
  // With several bytes per pixel each byte counts by itself, so one channel above 64 is enough.
  const int count = width * (image.GetBPP() / 8);
  for (int i = 0; i < count; ++i)
    if (bytes[i] > 64) return true;
  return false;
}

// The glyph's pixels as a mask of its own (the image's format, or Mask8 for
// images that are not masks), placed at (left, top).
GlyphBitmap* TakeAsGlyph(Bitmap* made, int32_t left, int32_t top) {
  // Owns the bitmap from here on, so the early returns free it too.
  BitmapPtr bitmap(made);
  if (!bitmap) return nullptr;
  if (!bitmap->IsMaskType() && !bitmap->ConvertFormat(BitmapFormat::Mask8)) return nullptr;
  MaskPtr glyph(New<GlyphBitmap>());
  if (!glyph) return nullptr;
  glyph->TakeOver(bitmap.get());
  glyph->SetPlacement(left, top);
  return glyph.release();
}

}  // namespace

int32_t Type3SnapList::Snap(float v) {
  int32_t best = -1;
  // The strict comparison below makes 0.8 itself too far. With only row 10 stored, 10.7 gives 10,
  // while 10.9 is rounded to 11 and stored; after that 10.7 gives 11, the nearer row.
  float nearest = 0.8f;
  for (int32_t i = 0; i < count_; ++i) {
    const float distance = std::fabs(v - static_cast<float>(rows_[i]));
    if (distance < nearest) {
      nearest = distance;
      best = i;
    }
  }
  if (best >= 0) return rows_[best];
  const int32_t rounded = RoundNearest(v);
  // A full list still answers with the rounded row but no longer learns new ones.
  if (count_ < kCapacity) rows_[count_++] = rounded;
  return rounded;
}

Type3GlyphCache::Type3GlyphCache(Type3Font* font, GlyphMemoryBudget* budget)
    : font_(font), sizes_(this, budget ? budget : DefaultGlyphMemoryBudget()) {}

void Type3GlyphCache::ReleaseSizeCache(GlyphSizeCache* sizeCache) { sizes_.Release(sizeCache); }

GlyphBitmap* Type3GlyphCache::LoadGlyph(uint32_t code, const Matrix& glyphMatrix) {
  if (!font_ || !IsUsableGlyphMatrix(glyphMatrix)) return nullptr;
  char key[64];
  // Translation stays out of the key, so a glyph shares its mask wherever it is drawn. An a of 0.5
  // becomes 5000. Four ints of at most 11 characters, three commas and the terminator need 48
  // bytes.
  std::snprintf(key, sizeof key, "%d,%d,%d,%d", RoundNearest(glyphMatrix.a * 10000),
                RoundNearest(glyphMatrix.b * 10000), RoundNearest(glyphMatrix.c * 10000),
                RoundNearest(glyphMatrix.d * 10000));
  Type3SizeCache* sizeCache = sizes_.Find(ByteStringView(key));
  if (!sizeCache) return nullptr;
  return sizes_.LoadMask(sizeCache, code,
                         [&] { return RenderGlyph(*sizeCache, code, glyphMatrix); });
}

GlyphBitmap* Type3GlyphCache::RenderGlyph(Type3SizeCache& sizeCache, uint32_t code,
                                          const Matrix& glyphMatrix) {
  Type3Char* glyph = font_ ? font_->LoadChar(code) : nullptr;
  if (!glyph || !glyph->image || !IsUsableGlyphMatrix(glyphMatrix)) return nullptr;
  Bitmap& image = *glyph->image;
  if (image.GetWidth() <= 0 || image.GetHeight() <= 0) return nullptr;
  // The image's unit square in device pixels, relative to the glyph origin.
  Matrix placed = glyph->imageMatrix;
  // Zero translation keeps the result relative to the glyph origin; the text renderer adds the
  // origin when it draws the mask.
  placed.ConcatValues(glyphMatrix.a, glyphMatrix.b, glyphMatrix.c, glyphMatrix.d, 0, 0);
  if (!IsUsableGlyphMatrix(placed) || !std::isfinite(placed.e) || !std::isfinite(placed.f))
    return nullptr;
  double width = 0;
  double height = 0;
  GlyphDeviceExtent(placed, 1, 1, width, height);
  // Checked before the bitmap calls below, so an oversized glyph costs no pixel memory.
  if (width > kMaxGlyphMaskPixels || height > kMaxGlyphMaskPixels) return nullptr;

  // Upright means the skew terms stay under 1% of the scale terms; a quarter turn fails this and
  // is transformed.
  const bool upright = std::fabs(placed.b) < 0.01f * std::fabs(placed.a) &&
                       std::fabs(placed.c) < 0.01f * std::fabs(placed.d);
  // Snapping moves the image's edges, which are the glyph's visible edges only if the first and
  // last rows have ink.
  if (upright && RowHasInk(image, 0) && RowHasInk(image, image.GetHeight() - 1)) {
    const float y0 = placed.f;
    const float y1 = placed.f + placed.d;
    // Device y grows downwards, so the smaller value is the top. With placed.f 0.3, placed.d -10.2
    // and empty lists, top is -10, bottom 0 and rows 10; a positive placed.d makes rows negative
    // to carry the flip.
    const int32_t top = sizeCache.GetTops().Snap(std::fmin(y0, y1));
    const int32_t bottom = sizeCache.GetBottoms().Snap(std::fmax(y0, y1));
    const int32_t rows = placed.d > 0 ? -(bottom - top) : bottom - top;
    const int32_t left = RoundNearest(placed.a < 0 ? placed.e + placed.a : placed.e);
    // Both edges of a very flat glyph can snap to one row; it then goes through the transform
    // below.
    if (rows != 0) {
      GlyphBitmap* stretched =
          TakeAsGlyph(image.StretchTo(RoundNearest(placed.a), rows, kStretchSmooth), left, -top);
      if (stretched) return stretched;
    }
  }
  int32_t left = 0;
  int32_t top = 0;
  Bitmap* turned = image.TransformTo(placed, left, top, kStretchSmooth);
  return TakeAsGlyph(turned, left, -top);
}

}  // namespace vz
