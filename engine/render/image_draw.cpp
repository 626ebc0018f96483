// Placing bitmap sources on the device: upright ones stretched, any other
// through the matrix, a device band at a time so that an image scaled far
// beyond the device never needs more than a bounded amount of memory.

#include <cmath>

#include "engine/core/base/owned.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/render/image_render.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/render/render_options.h"
#include "engine/render/render_status.h"

namespace vz {

namespace {

// Bytes one band of a transformed image may take: its device pixels, and
// the part of the stretched source it samples.
constexpr double kBandBytes = 8 << 20;

uint32_t ScaleColourAlpha(uint32_t argb, int alpha) {
  if (alpha >= 255) return argb;
  const uint32_t scaled = (argb >> 24) * static_cast<uint32_t>(alpha) / 255;
  return (scaled << 24) | (argb & 0xFFFFFF);
}

// The bytes (4 a pixel) of the stretched source that TransformTo samples for
// the device rectangle: the side lengths of the image times the extent of the
// rectangle mapped back onto the unit square. Infinite for a matrix that
// cannot be inverted.
double SampledBytes(const Matrix& m, const IntRect& rect) {
  const double a = m.a, b = m.b, c = m.c, d = m.d, e = m.e, f = m.f;
  const double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return INFINITY;
  double minU = 0, maxU = 0, minV = 0, maxV = 0;
  for (int i = 0; i < 4; ++i) {
    const double x = (i & 1 ? rect.right : rect.left) - e;
    const double y = (i & 2 ? rect.bottom : rect.top) - f;
    const double u = (d * x - c * y) / det;
    const double v = (a * y - b * x) / det;
    if (i == 0 || u < minU) minU = u;
    if (i == 0 || u > maxU) maxU = u;
    if (i == 0 || v < minV) minV = v;
    if (i == 0 || v > maxV) maxV = v;
  }
  const double spanU = std::fmin(maxU, 1) - std::fmax(minU, 0);
  const double spanV = std::fmin(maxV, 1) - std::fmax(minV, 0);
  if (!(spanU > 0) || !(spanV > 0)) return 0;
  const double sideX = std::sqrt(a * a + b * b), sideY = std::sqrt(c * c + d * d);
  return (spanU * sideX + 2) * (spanV * sideY + 2) * 4;
}

// What a draw puts on the device: the source's pixels in their colours at an
// alpha (masks in argb), or in an alpha soft mask's group only its shape, the
// source's coverage painted in argb.
struct Placement {
  uint32_t argb;
  int alpha;
  bool shape;
};

// Coverage of a device-aligned result: a mask as it is, else its alpha.
void PlaceShape(RenderDevice* device, Bitmap* placed, int left, int top, uint32_t argb) {
  if (placed->IsMaskType()) {
    device->SetBitMask(placed, left, top, argb);
    return;
  }
  OwnedNew<Bitmap> coverage(placed->CloneAlphaMask());
  if (coverage) device->SetBitMask(coverage.Get(), left, top, argb);
}

void PlaceTransformed(RenderStatus* status, BitmapSource* source, const Placement& how,
                      const Matrix& m, int flags, const IntRect& area) {
  RenderDevice* device = status->GetDevice();
  int left = 0, top = 0;
  OwnedNew<Bitmap> placed(source->TransformTo(m, left, top, flags & 1, &area));
  if (!placed) return;
  if (how.shape) {
    PlaceShape(device, placed.Get(), left, top, how.argb);
    return;
  }
  if (placed->IsMaskType()) {
    device->SetBitMask(placed.Get(), left, top, ScaleColourAlpha(how.argb, how.alpha));
    return;
  }
  if (how.alpha < 255) placed->MultiplyAlpha(how.alpha);
  device->SetDIBits(placed.Get(), left, top, kBlendNormal);
}

// Bands of rows small enough for the budget; a band of one row that still
// samples too much of the source (an image sheared to a sliver) is left out.
void DrawTransformed(RenderStatus* status, BitmapSource* source, const Placement& how,
                     const Matrix& m, int flags, const IntRect& area) {
  const double rowBytes = static_cast<double>(area.Width()) * 4;
  int32_t rows = static_cast<int32_t>(std::fmax(1, std::fmin(kBandBytes / rowBytes, 1 << 20)));
  for (int32_t y = area.top; y < area.bottom;) {
    IntRect band{area.left, y, area.right,
                 static_cast<int32_t>(std::fmin(static_cast<double>(y) + rows, area.bottom))};
    if (SampledBytes(m, band) > kBandBytes && band.Height() > 1) {
      rows = static_cast<int32_t>((band.Height() + 1) / 2);
      continue;
    }
    if (SampledBytes(m, band) <= kBandBytes)
      PlaceTransformed(status, source, how, m, flags, band);
    y = band.bottom;
  }
}

// Only the part of the source inside the device clip is ever stretched or
// transformed, whatever the image's size on the device.
void Place(RenderStatus* status, BitmapSource* source, const Placement& how, const Matrix& m,
           int flags) {
  RenderDevice* device = status->GetDevice();
  const IntRect box = m.GetUnitRect().GetOuterRect();
  IntRect area = box;
  area.Intersect(device->GetClipBox());
  if (area.IsEmpty()) return;
  const bool upright =
      m.b > -0.5f && m.b < 0.5f && m.c > -0.5f && m.c < 0.5f && m.a != 0 && m.d != 0;
  if (!upright || box.Width() > INT32_MAX || box.Height() > INT32_MAX) {
    DrawTransformed(status, source, how, m, flags, area);
    return;
  }
  const int width = static_cast<int>(m.a < 0 ? -box.Width() : box.Width());
  const int height = static_cast<int>(m.d > 0 ? -box.Height() : box.Height());
  const int x = width < 0 ? box.right : box.left;
  const int y = height < 0 ? box.bottom : box.top;
  if (!how.shape && source->GetType() == BitmapType::Plain && how.alpha == 255 &&
      device->StretchDIBits(source, x, y, width, height, flags)) {
    return;
  }
  const uint32_t maskColour = how.shape ? how.argb : ScaleColourAlpha(how.argb, how.alpha);
  if (source->IsMaskType() &&
      device->StretchBitMask(source, x, y, width, height, maskColour, flags)) {
    return;
  }
  const IntRect part{area.left - box.left, area.top - box.top, area.right - box.left,
                     area.bottom - box.top};
  OwnedNew<Bitmap> stretched(source->StretchTo(width, height, flags & 1, &part));
  if (!stretched) return;
  if (how.shape) {
    PlaceShape(device, stretched.Get(), area.left, area.top, how.argb);
    return;
  }
  CompositeToDevice(status, stretched.Get(), area.left, area.top, how.argb, how.alpha,
                    kBlendNormal);
}

}  // namespace

void DrawBitmap(RenderStatus* status, BitmapSource* source, uint32_t argb, int alpha,
                const Matrix& m, int flags) {
  if (!source || alpha <= 0) return;
  Place(status, source, Placement{argb, alpha, false}, m, flags);
}

void DrawBitmapShape(RenderStatus* status, BitmapSource* source, uint32_t argb, const Matrix& m,
                     int flags) {
  if (!source) return;
  Place(status, source, Placement{argb, 255, true}, m, flags);
}

void CompositeToDevice(RenderStatus* status, Bitmap* bitmap, int left, int top, uint32_t argb,
                       int alpha, BlendMode blendMode) {
  if (!bitmap) return;
  RenderDevice* device = status->GetDevice();
  if (bitmap->IsMaskType()) {
    const uint32_t colour = ApplyColorScheme(&status->GetContext()->GetOptions(), argb);
    device->SetBitMask(bitmap, left, top, ScaleColourAlpha(colour, alpha));
    return;
  }
  if (alpha < 255) bitmap->MultiplyAlpha(alpha);
  device->SetDIBits(bitmap, left, top, blendMode);
}

}  // namespace vz
