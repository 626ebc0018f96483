#include "engine/render/external_glyph.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/base/memory.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/numbers.h"
#include "engine/page/external_font_provider.h"
#include "engine/page/font.h"
#include "engine/page/font_globals.h"
#include "engine/render/glyph_bitmap.h"
#include "engine/render/glyph_matrix_check.h"
#include "engine/render/glyph_rasterizer.h"

namespace vz {
namespace {

using MaskPtr = std::unique_ptr<GlyphBitmap, EngineDeleter>;
using BitmapPtr = std::unique_ptr<Bitmap, EngineDeleter>;

// The provider's rows in a mask of our own; the buffer is freed either way.
MaskPtr TakeProviderRows(uint8_t* buffer, int32_t width, int32_t height, int32_t pitch) {
  MaskPtr mask(New<GlyphBitmap>());
  if (mask && mask->Create(width, height, BitmapFormat::Mask8)) {
    for (int32_t y = 0; y < height; ++y)
      std::memcpy(mask->GetScanline(y), buffer + static_cast<int64_t>(y) * pitch,
                  static_cast<size_t>(width));
  } else {
    mask.reset();
  }
  MemFree(buffer);
  return mask;
}

// The mask's pixels replaced by the turned or mirrored copy; false without memory.
bool Replace(GlyphBitmap* mask, Bitmap* turned) {
  BitmapPtr owned(turned);
  if (!owned) return false;
  mask->TakeOver(owned.get());
  return true;
}

}  // namespace

GlyphBitmap* RenderExternalGlyph(Font* font, int32_t glyph, uint32_t charCode,
                                 const Matrix& matrix) {
  if (!font || glyph == 32 || glyph == 160) return nullptr;
  if (!IsUsableGlyphMatrix(matrix)) return nullptr;
  const int32_t size = CeilToInt32(matrix.GetYUnit());
  // A glyph squeezed to nothing is not drawn; one too large for a mask neither.
  if (size <= 0 || size > kMaxGlyphMaskPixels) return nullptr;
  if (size <= 2) return NewPlaceholderMask(size, size, 0, size);

  FontGlobals* globals = GetFontGlobals();
  ExternalFontProvider* provider = globals ? globals->GetExternalFontProvider() : nullptr;
  if (!provider) return nullptr;
  const SubstFontInfo* subst = font->GetSubstFontInfo();
  const int32_t charset = subst ? subst->charset : 0;
  const bool fullMatrix = subst && (subst->flags & kSubstProviderFullMatrix);
  Matrix square;
  square.Set(static_cast<float>(size), 0, 0, static_cast<float>(size), 0, 0);
  int32_t format = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  uint8_t* buffer = nullptr;
  const int32_t made =
      provider->RenderChar(charset, static_cast<uint32_t>(glyph), font, charCode,
                           fullMatrix ? &matrix : &square, &format, &left, &top, &width, &height,
                           &buffer, &pitch);
  if (!buffer) return nullptr;
  if (made == 0 || format != kExternalGlyphMask8 || width < 1 || height < 1 ||
      width > kMaxGlyphMaskPixels || height > kMaxGlyphMaskPixels || pitch < width) {
    MemFree(buffer);
    return nullptr;
  }
  MaskPtr mask = TakeProviderRows(buffer, width, height, pitch);
  if (!mask) return nullptr;
  if (fullMatrix) {
    mask->SetPlacement(left, top);
    return mask.release();
  }

  // Turn the upright mask to the matrix's orientation (y up).
  const float a = matrix.a, b = matrix.b, c = matrix.c, d = matrix.d;
  if (std::fabs(a) < std::fabs(b)) {
    // Glyph y runs along device x (its sign from c), glyph x along device y
    // (its sign from b); mirrored quarter turns have c and b of one sign.
    if (!Replace(mask.get(), mask->SwapXY(c > 0, b > 0))) return nullptr;
    mask->SetPlacement(c > 0 ? top - height : -top, b > 0 ? left + width : -left);
  } else if (a >= 0 && d >= 0) {
    mask->SetPlacement(left, top);
  } else {
    if (!Replace(mask.get(), mask->FlipImage(a < 0, d < 0))) return nullptr;
    mask->SetPlacement(a < 0 ? -(left + width) : left, d < 0 ? height - top : top);
  }
  return mask.release();
}

}  // namespace vz
