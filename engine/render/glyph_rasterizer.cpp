#include "engine/render/glyph_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include FT_LCD_FILTER_H
#include FT_OUTLINE_H

#include "engine/core/base/memory.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/numbers.h"
#include "engine/page/font.h"
#include "engine/render/contrast_tables.h"
#include "engine/render/glyph_bitmap.h"
#include "engine/render/glyph_matrix_check.h"
#include "engine/render/substitute_glyph_fit.h"

namespace vz {
namespace {

using MaskPtr = std::unique_ptr<GlyphBitmap, EngineDeleter>;

// Bold substitutes are thickened by at least three quarters of a pixel, in
// 26.6 units, so that small bold text still shows as bold.
constexpr FT_Pos kMinEmboldenStrength = 48;

// LCD masks get three spare sub-pixel columns on each side for the filter.
constexpr int32_t kLcdPadding = 6;

MaskPtr NewMask(int32_t width, int32_t height, BitmapFormat format, int32_t left, int32_t top) {
  if (width < 1 || height < 1) return nullptr;
  MaskPtr mask(New<GlyphBitmap>());
  if (!mask || !mask->Create(width, height, format)) return nullptr;
  std::memset(mask->GetBuffer(), 0,
              static_cast<size_t>(mask->GetPitch()) * static_cast<size_t>(height));
  mask->SetPlacement(left, top);
  return mask;
}

bool RowBit(const uint8_t* row, int32_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

// 1-bit source expanded to 255 or 0, repeat bytes per bit.
MaskPtr ExpandMono(const FT_Bitmap& bitmap, int32_t repeat, int32_t left, int32_t top) {
  const int32_t width = static_cast<int32_t>(bitmap.width);
  const int32_t rows = static_cast<int32_t>(bitmap.rows);
  MaskPtr mask = NewMask(width * repeat, rows, BitmapFormat::Mask8, left, top);
  if (!mask) return nullptr;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* src = bitmap.buffer + static_cast<int64_t>(y) * bitmap.pitch;
    uint8_t* dest = mask->GetScanline(y);
    for (int32_t x = 0; x < width; ++x)
      if (RowBit(src, x)) std::memset(dest + x * repeat, 255, static_cast<size_t>(repeat));
  }
  return mask;
}

// Grey coverage as FreeType gives it. (Weighting it by the sRGB curve, so
// that edges blend as in linear light, makes body text a quarter darker than
// other renderers draw it.)
MaskPtr GreyMask(const FT_Bitmap& bitmap, int32_t left, int32_t top) {
  const int32_t width = static_cast<int32_t>(bitmap.width);
  const int32_t rows = static_cast<int32_t>(bitmap.rows);
  MaskPtr mask = NewMask(width, rows, BitmapFormat::Mask8, left, top);
  if (!mask) return nullptr;
  for (int32_t y = 0; y < rows; ++y)
    std::memcpy(mask->GetScanline(y), bitmap.buffer + static_cast<int64_t>(y) * bitmap.pitch,
                static_cast<size_t>(width));
  return mask;
}

// Sub-pixel coverage, darkened for light glyphs, through a three-tap box filter
// that spreads each sub-pixel over its neighbours; the spare columns move the
// mask one pixel left.
MaskPtr LcdMask(const FT_Bitmap& bitmap, int32_t left, int32_t top) {
  const int32_t width = static_cast<int32_t>(bitmap.width);
  const int32_t rows = static_cast<int32_t>(bitmap.rows);
  const int32_t pitch = bitmap.pitch;
  int64_t sum = 0;
  int64_t inked = 0;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* src = bitmap.buffer + static_cast<int64_t>(y) * pitch;
    for (int32_t x = 0; x < pitch; ++x) {
      sum += src[x];
      inked += src[x] != 0;
    }
  }
  const uint8_t* contrast = ContrastTable(inked > 0 ? 255 - static_cast<int32_t>(sum / inked) : 0);
  MaskPtr mask = NewMask(width + kLcdPadding, rows, BitmapFormat::Mask8, left - 1, top);
  if (!mask) return nullptr;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* src = bitmap.buffer + static_cast<int64_t>(y) * pitch;
    uint8_t* dest = mask->GetScanline(y);
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t third = static_cast<uint8_t>(contrast[src[x]] / 3);
      dest[x + 2] = static_cast<uint8_t>(dest[x + 2] + third);
      dest[x + 3] = static_cast<uint8_t>(dest[x + 3] + third);
      dest[x + 4] = static_cast<uint8_t>(dest[x + 4] + third);
    }
  }
  return mask;
}

// 8-bit coverage where an LCD mask was asked: each pixel's value on its three
// sub-pixels.
MaskPtr GreyAsLcdMask(const FT_Bitmap& bitmap, int32_t left, int32_t top) {
  const int32_t width = static_cast<int32_t>(bitmap.width);
  const int32_t rows = static_cast<int32_t>(bitmap.rows);
  MaskPtr mask = NewMask(width * 3, rows, BitmapFormat::Mask8, left, top);
  if (!mask) return nullptr;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* src = bitmap.buffer + static_cast<int64_t>(y) * bitmap.pitch;
    uint8_t* dest = mask->GetScanline(y);
    for (int32_t x = 0; x < width; ++x) std::memset(dest + 3 * x, src[x], 3);
  }
  return mask;
}

// 1-bit rows as they are, or 8-bit coverage cut at half.
MaskPtr MonoMask(const FT_Bitmap& bitmap, int32_t left, int32_t top) {
  const int32_t width = static_cast<int32_t>(bitmap.width);
  const int32_t rows = static_cast<int32_t>(bitmap.rows);
  MaskPtr mask = NewMask(width, rows, BitmapFormat::Mask1, left, top);
  if (!mask) return nullptr;
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  const int32_t copy = mono ? std::min<int32_t>(bitmap.pitch, mask->GetPitch()) : 0;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* src = bitmap.buffer + static_cast<int64_t>(y) * bitmap.pitch;
    uint8_t* dest = mask->GetScanline(y);
    if (mono) {
      std::memcpy(dest, src, static_cast<size_t>(copy));
      continue;
    }
    for (int32_t x = 0; x < width; ++x)
      if (src[x] >= 128) dest[x >> 3] = static_cast<uint8_t>(dest[x >> 3] | (0x80 >> (x & 7)));
  }
  return mask;
}

}  // namespace

bool LoadOutline(FT_Face face, int32_t glyph) {
  const FT_UInt index = static_cast<FT_UInt>(glyph);
  return FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) == 0 ||
         FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0;
}

GlyphBitmap* NewPlaceholderMask(int32_t width, int32_t height, int32_t left, int32_t top) {
  MaskPtr mask = NewMask(width, height, BitmapFormat::Mask8, left, top);
  if (!mask) return nullptr;
  for (int32_t y = 0; y < height; ++y) std::memset(mask->GetScanline(y), 0x80, static_cast<size_t>(width));
  return mask.release();
}

GlyphBitmap* MaskFromFreeTypeBitmap(const FT_Bitmap& bitmap, int32_t left, int32_t top,
                                    int32_t antiAlias) {
  if (!bitmap.buffer || bitmap.width == 0 || bitmap.rows == 0 || bitmap.pitch <= 0) return nullptr;
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  const bool grey = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
  const bool lcd = bitmap.pixel_mode == FT_PIXEL_MODE_LCD;
  if (!mono && !grey && !lcd) return nullptr;
  const int64_t rowBytes = mono ? (static_cast<int64_t>(bitmap.width) + 7) / 8 : bitmap.width;
  if (bitmap.pitch < rowBytes) return nullptr;
  MaskPtr mask;
  switch (antiAlias) {
    case kGlyphMono:
      mask = MonoMask(bitmap, left, top);
      break;
    case kGlyphLcd:
      mask = mono ? ExpandMono(bitmap, 3, left, top)
                  : lcd ? LcdMask(bitmap, left, top) : GreyAsLcdMask(bitmap, left, top);
      break;
    default:
      mask = mono ? ExpandMono(bitmap, 1, left, top) : GreyMask(bitmap, left, top);
      break;
  }
  return mask.release();
}

GlyphBitmap* RenderFaceGlyph(FT_Face face, const Font* font, int32_t glyph,
                             const Matrix& glyphMatrix, int32_t antiAlias, int32_t width) {
  if (!face || glyph < 0 || !IsUsableGlyphMatrix(glyphMatrix)) return nullptr;
  Matrix matrix = glyphMatrix;
  const float fit = SubstituteWidthScale(face, font, glyph, width);
  matrix.a *= fit;
  matrix.b *= fit;
  const uint32_t failures = MemExhaustionCount();
  MaskPtr mask;
  if (FT_Set_Pixel_Sizes(face, 64, 64) == 0) {
    // At 64 pixels per em, a / 64 scales one em to a pixels.
    FT_Matrix transform;
    transform.xx = static_cast<FT_Fixed>(matrix.a * 1024);
    transform.xy = static_cast<FT_Fixed>(matrix.c * 1024);
    transform.yx = static_cast<FT_Fixed>(matrix.b * 1024);
    transform.yy = static_cast<FT_Fixed>(matrix.d * 1024);
    FT_Set_Transform(face, &transform, nullptr);
    if (LoadOutline(face, glyph)) {
      FT_GlyphSlot slot = face->glyph;
      // The slot's metrics are those before the transform: 26.6 units at 64
      // pixels per em, so / 4096 gives em fractions. The size is that of the
      // glyph's box after the transform, so that a turned glyph keeps its size.
      double inkWidth = 0;
      double inkHeight = 0;
      GlyphDeviceExtent(matrix, slot->metrics.width / 4096.0, slot->metrics.height / 4096.0,
                        inkWidth, inkHeight);
      if (inkWidth > kMaxGlyphMaskPixels || inkHeight > kMaxGlyphMaskPixels) {
        // No mask: large text is drawn as outlines before it gets here.
      } else if (inkWidth <= 2.0 && inkHeight <= 2.0) {
        const int32_t columns =
            CeilToInt32(inkWidth) + (antiAlias == kGlyphLcd ? kLcdPadding : 0);
        const int32_t rows = CeilToInt32(inkHeight);
        mask.reset(NewPlaceholderMask(columns, rows, 0, rows));
      } else {
        const double em = std::sqrt(std::fabs(glyphMatrix.GetDeterminant()));
        const FT_Pos stems = SubstituteStemStrength(face, font, em * 64, kMinEmboldenStrength);
        if (stems != 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE)
          FT_Outline_Embolden(&slot->outline, stems);
        // This code filters LCD coverage itself.
        if (antiAlias == kGlyphLcd) FT_Library_SetLcdFilter(slot->library, FT_LCD_FILTER_NONE);
        const FT_Render_Mode mode = antiAlias == kGlyphMono  ? FT_RENDER_MODE_MONO
                                    : antiAlias == kGlyphLcd ? FT_RENDER_MODE_LCD
                                                             : FT_RENDER_MODE_NORMAL;
        if (FT_Render_Glyph(slot, mode) == 0)
          mask.reset(MaskFromFreeTypeBitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top,
                                            antiAlias));
      }
    }
    // Others load glyphs of this face untransformed.
    FT_Set_Transform(face, nullptr, nullptr);
  }
  if (MemExhaustionCount() != failures) mask.reset();
  MemRaiseDeferredFailure();
  return mask.release();
}

}  // namespace vz
