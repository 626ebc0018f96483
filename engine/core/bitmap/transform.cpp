/*
 * Places bitmaps on a device by transposing them or mapping them through a matrix. TransformTo
 * finds the device box of the image, cuts it by the clip and then takes one of three routes:
 * StretchTo followed by SwapXY near a quarter turn, StretchTo alone near the axes, or StretchTo to
 * the side lengths followed by a lookup per pixel through a FixedMatrix. The corner of the clipped
 * box is reported in left and top, which are set before later steps that can still return null.
 */
#include "engine/core/bitmap/transform.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/bitmap/pixel_util.h"
#include "engine/core/geometry/numbers.h"

namespace vz {

namespace {

// Device coordinates and stretched sizes beyond this are refused: the
// arithmetic on them must stay inside int32 (differences included).
constexpr double kMaxCoordinate = 1 << 29;
// Fixed-point values beyond this could overflow the 64-bit mapping.
constexpr double kMaxFixed = static_cast<double>(1LL << 30);

bool Finite(double v) { return std::isfinite(v); }

// Keeps the later int32 conversion in range when a nearly singular inverse sends a corner far
// away.
double ClampCoordinate(double v) {
  if (v < -kMaxCoordinate) return -kMaxCoordinate;
  if (v > kMaxCoordinate) return kMaxCoordinate;
  return v;
}

}  // namespace

// Converts to 8 fractional bits, rounding halves away from zero: 0.3 becomes 77 and -0.3 becomes
// -77. Values beyond 2^22 in magnitude are refused, and the members are written after all six have
// passed, so a failed call changes nothing.
bool FixedMatrix::Set(double va, double vb, double vc, double vd, double ve, double vf) {
  const double values[6] = {va, vb, vc, vd, ve, vf};
  int64_t fixed[6];
  for (int i = 0; i < 6; ++i) {
    const double scaled = values[i] * 256;
    if (!Finite(scaled) || std::fabs(scaled) > kMaxFixed) return false;
    fixed[i] = static_cast<int64_t>(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
  }
  a = fixed[0];
  b = fixed[1];
  c = fixed[2];
  d = fixed[3];
  e = fixed[4];
  f = fixed[5];
  base = 256;
  return true;
}

// The clip is in transposed space, height_ wide and width_ high. Each source row read fills one
// column of the result.
Bitmap* BitmapSource::SwapXY(bool flipX, bool flipY, const IntRect* clip) {
  IntRect rect;
  if (!ClipToBounds(clip, height_, width_, rect)) return nullptr;
  const int width = static_cast<int>(rect.Width());
  const int height = static_cast<int>(rect.Height());
  OwnedBitmap result(NewBitmap(width, height, GetFormat()));
  if (!result.Get()) return nullptr;
  if (palette_) result->CopyPalette(palette_);
  uint8_t* buffer = result->GetBuffer();
  const int64_t pitch = result->GetPitch();
  // 1-bit results start as all ones and the loop clears the zeros, so padding bits stay set.
  if (bpp_ == 1) memset(buffer, 0xFF, static_cast<size_t>(pitch * height));
  const int bytes = bpp_ / 8;
  // Result column X comes from source row X' (H - 1 - X when flipX); walk the
  // source rows in increasing order.
  const int rowFirst = flipX ? height_ - rect.right : rect.left;
  // With 10 source rows, flipX and a clip of columns 2 to 5, rows 5 to 7 are read: row 5 lands in
  // result column 9 - 5 - 2 = 2 and row 7 in column 0.
  const int rowEnd = flipX ? height_ - rect.left : rect.right;
  for (int sr = rowFirst; sr < rowEnd; ++sr) {
    const uint8_t* src = GetScanline(sr);
    const int64_t rx = (flipX ? height_ - 1 - sr : sr) - rect.left;
    for (int ry = 0; ry < height; ++ry) {
      const int y = rect.top + ry;
      const int64_t column = flipY ? width_ - 1 - y : y;
      uint8_t* row = buffer + ry * pitch;
      if (bpp_ == 1) {
        if (!src || !GetRowBit(src, column)) SetRowBit(row, rx, false);
      } else if (!src) {
        memset(row + rx * bytes, 0, static_cast<size_t>(bytes));
      } else {
        memcpy(row + rx * bytes, src + column * bytes, static_cast<size_t>(bytes));
      }
    }
  }
  return result.Release();
}

Bitmap* BitmapSource::TransformTo(const Matrix& m, int& left, int& top, int flags,
                                  const IntRect* clip) {
  if (width_ <= 0 || height_ <= 0) return nullptr;
  const double a = m.a, b = m.b, c = m.c, d = m.d, e = m.e, f = m.f;
  if (!Finite(a) || !Finite(b) || !Finite(c) || !Finite(d) || !Finite(e) || !Finite(f)) {
    return nullptr;
  }
  const FloatRect unit = m.GetUnitRect();
  if (std::fabs(unit.left) > kMaxCoordinate || std::fabs(unit.right) > kMaxCoordinate ||
      std::fabs(unit.bottom) > kMaxCoordinate || std::fabs(unit.top) > kMaxCoordinate) {
    return nullptr;
  }
  const IntRect box = unit.GetOuterRect();
  IntRect clipped = box;
  if (clip) clipped.Intersect(*clip);
  if (clipped.IsEmpty()) return nullptr;
  left = clipped.left;
  top = clipped.top;
  // The clip relative to the whole device box: what the stretch steps produce.
  const IntRect relative{clipped.left - box.left, clipped.top - box.top, clipped.right - box.left,
                         clipped.bottom - box.top};

  // Near a quarter turn: stretch, then transpose.
  if (std::fabs(a) < 0.05 * std::fabs(b) && std::fabs(d) < 0.05 * std::fabs(c) &&
      std::fabs(a) < 0.5 && std::fabs(d) < 0.5) {
    // The image's x side runs almost along device y here, so its length |b| becomes the stretched
    // width and |c| the height.
    const int stretchHeight = static_cast<int>(std::ceil(std::fabs(c)));
    const int stretchWidth = static_cast<int>(std::ceil(std::fabs(b)));
    IntRect part;
    // Carries the clip back through the transpose: device rows select stretched columns. With
    // stretchWidth 100, b < 0 and relative rows 10 to 30, columns 70 to 90 are needed.
    if (b < 0) {
      part.left = stretchWidth - relative.bottom;
      part.right = stretchWidth - relative.top;
    } else {
      part.left = relative.top;
      part.right = relative.bottom;
    }
    if (c > 0) {
      part.top = stretchHeight - relative.right;
      part.bottom = stretchHeight - relative.left;
    } else {
      part.top = relative.left;
      part.bottom = relative.right;
    }
    OwnedBitmap stretched(StretchTo(stretchWidth, stretchHeight, flags, &part));
    if (!stretched.Get()) return nullptr;
    // These flips must match the mirrored branches above, or the wrong edge of the image would be
    // shown. The clip is already applied through part.
    return stretched->SwapXY(c > 0, b < 0, nullptr);
  }

  // Near the axes: a plain stretch; a negative a mirrors, the usual negative d
  // of a y-down device gives an upright image.
  if (std::fabs(b) < 0.05 && std::fabs(c) < 0.05) {
    // Rounds away from zero so that a fraction of a pixel still counts: 99.2 gives 100 and -99.2
    // gives -100. An exact 0 stays 0 and ends in a null result.
    const int width = static_cast<int>(a > 0 ? std::ceil(a) : std::floor(a));
    const int height = static_cast<int>(d > 0 ? std::ceil(d) : std::floor(d));
    return StretchTo(width, -height, flags, &relative);
  }

  // Rotation or shear: stretch to the image's side lengths, then sample each
  // device pixel through the inverse matrix.
  const double sideX = std::ceil(std::sqrt(a * a + b * b));
  const double sideY = std::ceil(std::sqrt(c * c + d * d));
  if (!(sideX >= 1) || !(sideY >= 1) || sideX > kMaxCoordinate || sideY > kMaxCoordinate) {
    return nullptr;
  }
  const int stretchWidth = static_cast<int>(sideX);
  const int stretchHeight = static_cast<int>(sideY);
  // n = {1, 0, 0, -1, 0, H} (row 0 of the stretched image at the top) followed
  // by {a/W, b/W, c/H, d/H, e, f}.
  const double ma = a / sideX, mb = b / sideX, mc = -c / sideY, md = -d / sideY;
  const double me = c + e, mf = d + f;
  const double det = ma * md - mb * mc;
  // A zero determinant means that the two sides are parallel, so no inverse exists.
  if (det == 0 || !Finite(det)) return nullptr;
  const double ia = md / det, ib = -mb / det, ic = -mc / det, id = ma / det;
  const double ie = (mc * mf - md * me) / det, iff = (mb * me - ma * mf) / det;
  if (!Finite(ia) || !Finite(ib) || !Finite(ic) || !Finite(id) || !Finite(ie) || !Finite(iff)) {
    return nullptr;
  }
  // The part of the stretched image that the clipped box needs.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  const double cornersX[2] = {static_cast<double>(clipped.left), static_cast<double>(clipped.right)};
  const double cornersY[2] = {static_cast<double>(clipped.top), static_cast<double>(clipped.bottom)};
  // An affine map takes its extremes over a rectangle at the corners, so four points bound the
  // area; bit 0 of i selects x and bit 1 selects y.
  for (int i = 0; i < 4; ++i) {
    const double x = cornersX[i & 1];
    const double y = cornersY[i >> 1];
    const double px = ClampCoordinate(ia * x + ic * y + ie);
    const double py = ClampCoordinate(ib * x + id * y + iff);
    if (i == 0 || px < minX) minX = px;
    if (i == 0 || px > maxX) maxX = px;
    if (i == 0 || py < minY) minY = py;
    if (i == 0 || py > maxY) maxY = py;
  }
  IntRect part{FloorToInt32(minX), FloorToInt32(minY), CeilToInt32(maxX), CeilToInt32(maxY)};
  part.Intersect(IntRect{0, 0, stretchWidth, stretchHeight});
  if (part.IsEmpty()) return nullptr;

  // From result pixel to the part: move by the box corner, invert, move by the part's corner.
  FixedMatrix map;
  if (!map.Set(ia, ib, ic, id, ia * clipped.left + ic * clipped.top + ie - part.left,
               ib * clipped.left + id * clipped.top + iff - part.top)) {
    return nullptr;
  }
  const bool mask = IsMaskType();
  OwnedBitmap result(NewBitmap(static_cast<int>(clipped.Width()),
                               static_cast<int>(clipped.Height()),
                               mask ? BitmapFormat::Mask8 : BitmapFormat::Argb));
  if (!result.Get()) return nullptr;
  // Pixels that the loop skips keep this zero, which is transparent in Argb and no coverage in
  // Mask8.
  memset(result->GetBuffer(), 0,
         static_cast<size_t>(result->GetPitch()) * static_cast<size_t>(result->GetHeight()));
  // The stretch yields just part, so its corner becomes (0, 0), which is why map subtracts
  // part.left and part.top.
  OwnedBitmap stretched(StretchTo(stretchWidth, stretchHeight, flags, &part));
  if (!stretched.Get()) return nullptr;

  const int partWidth = stretched->GetWidth();
  const int partHeight = stretched->GetHeight();
  const int partBpp = stretched->GetBPP();
  const BitmapFormat partFormat = stretched->GetFormat();
  uint32_t colours[256];
  if (!mask && partBpp == 8) {
    if (stretched->GetPalette()) {
      stretched->GetPaletteWithAlpha(colours, 255);
    } else {
      for (int i = 0; i < 256; ++i) colours[i] = DefaultPaletteEntry(8, i);
    }
  }
  const int outWidth = result->GetWidth();
  const int outHeight = result->GetHeight();
  for (int y = 0; y < outHeight; ++y) {
    uint8_t* out = result->GetScanline(y);
    for (int x = 0; x < outWidth; ++x) {
      int64_t sx = 0, sy = 0;
      map.Transform(x, y, sx, sy);
      // Fixed-point rounding can land exactly on the far edge, so that one position is pulled back
      // in. With partWidth 40, sx = 40 reads column 39 and 41 is skipped.
      if (sx < 0 || sy < 0 || sx > partWidth || sy > partHeight) continue;
      if (sx == partWidth) --sx;
      if (sy == partHeight) --sy;
      const uint8_t* row = stretched->GetScanline(static_cast<int>(sy));
      if (mask) {
        out[x] = partBpp == 8 ? row[sx] : 0;
        continue;
      }
      uint32_t argb;
      if (partBpp == 8) {
        argb = colours[row[sx]];
      } else if (partFormat == BitmapFormat::Argb) {
        argb = LoadArgb(row + sx * 4);
      } else {
        const uint8_t* p = row + sx * (partBpp / 8);
        // Pixels without an alpha channel are made opaque; a spare fourth byte is ignored.
        argb = 0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) |
               (static_cast<uint32_t>(p[1]) << 8) | p[0];
      }
      StoreArgb(out + static_cast<int64_t>(x) * 4, argb);
    }
  }
  return result.Release();
}

}  // namespace vz
