/*
 * Draws bitmaps, masks in one colour and solid rectangles onto a destination bitmap, row by row.
 * CompositeBitmap and CompositeMask first cut the transfer with ClipTransfer, then choose the
 * pixel operation outside the pixel loops. Bitmap rows go through ColourRow functions or the 8-bit
 * helpers; masks go through PaintMask with a small paint functor for the destination kind. The row
 * helpers check no bounds, so they rely on the cut being made first. Colour bytes lie in the order
 * blue, green, red, with alpha fourth where there is one.
 */
#include "engine/render/composite.h"

#include <cstring>

#include "engine/core/bitmap/pixel_util.h"
#include "engine/render/blend.h"
#include "engine/render/clip_region.h"
#include "engine/render/pixel_blend.h"

namespace vz {
namespace {

// Cuts a transfer to the source, the destination and the clip box; false when
// nothing is left.
bool ClipTransfer(Bitmap* dest, int& left, int& top, int& width, int& height,
                  BitmapSource* source, int& srcLeft, int& srcTop, const ClipRegion* clip) {
  // The coordinates are references, so after a successful cut the callers go on with the changed
  // corners and size, not with the ones they were given.
  if (!dest || !source || !dest->GetBuffer() || width <= 0 || height <= 0) return false;
  return dest->GetOverlapRect(left, top, width, height, source, srcLeft, srcTop,
                              clip ? &clip->GetBox() : nullptr);
}

// The clip mask bytes of device row y from column x on, or null without a mask.
const uint8_t* ClipMaskRow(const ClipRegion* clip, int x, int y) {
  if (!clip || clip->GetKind() != ClipRegion::MaskKind) return nullptr;
  const IntRect& box = clip->GetBox();
  // The shift makes the first byte returned the one for device column x. Row y and column x must
  // lie inside the clip box, which the cut in ClipTransfer has ensured.
  return clip->GetMask()->GetScanline(y - box.top) + (x - box.left);
}

bool HasMaskClip(const ClipRegion* clip) {
  return clip && clip->GetKind() == ClipRegion::MaskKind;
}

// ---------------------------------------------------------------------------
// Bitmap rows onto 24- and 32-bit destinations.

using ColourRow = void (*)(uint8_t* d, const uint8_t* s, int width, BlendMode blend, int destBytes,
                           int srcBytes, const uint8_t* k);

// The flags are fixed at compile time, so each instantiation needs only its own branches. With
// kClip set, k must point to a clip row; without it k is not read.
template <bool kClip, bool kNormal, bool kDestArgb, bool kSrcArgb>
void CompositeColourRow(uint8_t* d, const uint8_t* s, int width, BlendMode blend, int destBytes,
                        int srcBytes, const uint8_t* k) {
  // Rows of equal layout can be copied whole when neither alpha, blending nor a clip mask has a
  // say; for Rgb32 this copies the fourth byte too.
  if (!kClip && kNormal && !kDestArgb && !kSrcArgb && destBytes == srcBytes) {
    memcpy(d, s, static_cast<size_t>(width) * destBytes);
    return;
  }
  const BlendMode mode = kNormal ? kBlendNormal : blend;
  for (int x = 0; x < width; ++x, d += destBytes, s += srcBytes) {
    int a = kSrcArgb ? s[3] : 255;
    // The clip byte scales the source alpha: 200 under a clip of 128 becomes 25600 / 255 = 100.
    if (kClip) a = kSrcArgb ? a * k[x] / 255 : k[x];
    if (kDestArgb) {
      // An opaque source under a clip mask leaves fully clipped pixels alone.
      if (kClip && kNormal && !kSrcArgb && a == 0) continue;
      OntoArgb(d, s[0], s[1], s[2], a, mode);
      continue;
    }
    if (a == 0) continue;
    if (kNormal && a == 255) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    } else {
      MixOpaque(d, s[0], s[1], s[2], a, mode);
    }
  }
}

template <bool kClip, bool kNormal>
constexpr ColourRow kRowsByFormat[4] = {
    CompositeColourRow<kClip, kNormal, true, true>, CompositeColourRow<kClip, kNormal, true, false>,
    CompositeColourRow<kClip, kNormal, false, true>,
    CompositeColourRow<kClip, kNormal, false, false>};

ColourRow ChooseColourRow(bool clip, bool normal, bool destArgb, bool srcArgb) {
  // The index follows the order of kRowsByFormat: an Argb source onto Rgb gives 2 + 0 = 2, the
  // entry with kDestArgb false and kSrcArgb true. Reordering that table means changing this sum.
  const int format = (destArgb ? 0 : 2) + (srcArgb ? 0 : 1);
  if (clip) return normal ? kRowsByFormat<true, true>[format] : kRowsByFormat<true, false>[format];
  return normal ? kRowsByFormat<false, true>[format] : kRowsByFormat<false, false>[format];
}

// ---------------------------------------------------------------------------
// Bitmap rows onto 8-bit destinations.

// Coverage union into a Mask8 destination; the source's alpha (or its byte).
void CoverageRow(uint8_t* d, const uint8_t* s, int width, int srcBytes, const uint8_t* k) {
  // A four-byte source gives its alpha at byte 3, a one-byte source the byte itself. Plain sources
  // do not get here, since CompositeBitmap fills the rectangle for them.
  const int alphaOffset = srcBytes == 4 ? 3 : 0;
  for (int x = 0; x < width; ++x, s += srcBytes) {
    int v = s[alphaOffset];
    if (k) v = v * k[x] / 255;
    if (d[x] == 0) {
      d[x] = static_cast<uint8_t>(v);
    } else if (v != 0) {
      // Two coverages join as their sum less their product: 128 onto 128 gives 256 - 64 = 192, and
      // the result cannot pass 255.
      d[x] = static_cast<uint8_t>(v + d[x] - v * d[x] / 255);
    }
  }
}

void GreyFromArgbRow(uint8_t* d, const uint8_t* s, int width, const uint8_t* k) {
  for (int x = 0; x < width; ++x, s += 4) {
    int a = s[3];
    if (k) a = a * k[x] / 255;
    if (a == 0) continue;
    d[x] = static_cast<uint8_t>((a * GreyLevel(s[2], s[1], s[0]) + (255 - a) * d[x]) / 255);
  }
}

inline uint8_t GreyUnderClip(int d, int v, const uint8_t* k, int x) {
  if (!k || k[x] == 255) return static_cast<uint8_t>(v);
  // The clip byte weighs the new grey against the old: v 200 over d 0 with a clip of 128 gives
  // 25600 / 255 = 100.
  return static_cast<uint8_t>(((255 - k[x]) * d + v * k[x]) / 255);
}

void GreyFromColourRow(uint8_t* d, const uint8_t* s, int width, int srcBytes, const uint8_t* k) {
  for (int x = 0; x < width; ++x, s += srcBytes) {
    d[x] = GreyUnderClip(d[x], GreyLevel(s[2], s[1], s[0]), k, x);
  }
}

void GreyFromGreyRow(uint8_t* d, const uint8_t* s, int width, const uint8_t* table,
                     const uint8_t* k) {
  for (int x = 0; x < width; ++x) d[x] = GreyUnderClip(d[x], table ? table[s[x]] : s[x], k, x);
}

void CompositeOntoEightBit(Bitmap* dest, int left, int top, int width, int height,
                           BitmapSource* source, int srcLeft, int srcTop, const ClipRegion* clip) {
  const int srcBpp = source->GetBPP();
  if (srcBpp < 8) return;  // the engine never composites 1-bit sources here
  const int srcBytes = srcBpp / 8;
  const bool coverage = dest->GetFormat() == BitmapFormat::Mask8;
  if (!coverage && dest->GetFormat() != BitmapFormat::EightBpp) return;
  uint8_t greys[256];
  const uint8_t* table = nullptr;
  // Palette entries are turned to grey once, before the rows, so that each pixel costs one lookup.
  // A Mask8 destination skips this because it takes the bytes as coverage.
  if (!coverage && srcBpp == 8 && source->GetPalette()) {
    for (int i = 0; i < 256; ++i) {
      int a, r, g, b;
      ArgbDecode(source->GetPalette()[i], a, r, g, b);
      greys[i] = static_cast<uint8_t>(GreyLevel(r, g, b));
    }
    table = greys;
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* s = source->GetScanline(srcTop + y);
    if (!s) continue;
    s += static_cast<int64_t>(srcLeft) * srcBytes;
    uint8_t* d = dest->GetScanline(top + y) + left;
    const uint8_t* k = ClipMaskRow(clip, left, top + y);
    if (coverage) {
      CoverageRow(d, s, width, srcBytes, k);
    } else if (source->GetFormat() == BitmapFormat::Argb) {
      GreyFromArgbRow(d, s, width, k);
    } else if (srcBytes >= 3) {
      GreyFromColourRow(d, s, width, srcBytes, k);
    } else {
      GreyFromGreyRow(d, s, width, table, k);
    }
  }
}

// ---------------------------------------------------------------------------
// Mask painting: one pixel operation per destination kind.

struct ArgbPaint {
  int b, g, r;
  BlendMode blend;
  void operator()(uint8_t* d, int c) const {
    // A fully transparent pixel has no colour to mix with, so it takes the paint colour as it is
    // and the coverage as its alpha. OntoArgb is thus called here only for a pixel with some alpha
    // and a non-zero coverage.
    if (d[3] == 0) {
      d[0] = static_cast<uint8_t>(b);
      d[1] = static_cast<uint8_t>(g);
      d[2] = static_cast<uint8_t>(r);
      d[3] = static_cast<uint8_t>(c);
    } else if (c != 0) {
      OntoArgb(d, b, g, r, c, blend);
    }
  }
};

struct OpaquePaint {
  int b, g, r;
  BlendMode blend;
  void operator()(uint8_t* d, int c) const {
    if (c == 0) return;
    if (c == 255 && blend == kBlendNormal) {
      d[0] = static_cast<uint8_t>(b);
      d[1] = static_cast<uint8_t>(g);
      d[2] = static_cast<uint8_t>(r);
    } else {
      MixOpaque(d, b, g, r, c, blend);
    }
  }
};

// Here c already holds the paint's alpha, so the colour itself plays no part; the union is the one
// CoverageRow uses.
struct CoveragePaint {
  void operator()(uint8_t* d, int c) const {
    if (d[0] == 0) {
      d[0] = static_cast<uint8_t>(c);
    } else if (c != 0) {
      d[0] = static_cast<uint8_t>(c + d[0] - c * d[0] / 255);
    }
  }
};

struct GreyPaint {
  int grey;
  void operator()(uint8_t* d, int c) const {
    if (c != 0) d[0] = static_cast<uint8_t>(((255 - c) * d[0] + grey * c) / 255);
  }
};

// Works out a strength c from 0 to 255 for each pixel and leaves the storing to the paint functor.
// With a byte mask c may be 0, so a functor must cope with that.
template <bool kBitMask, class Paint>
void PaintMaskRows(Bitmap* dest, int left, int top, int width, int height, BitmapSource* mask,
                   int maskLeft, int maskTop, int alpha, const ClipRegion* clip,
                   const Paint& paint) {
  const int destBytes = dest->GetBPP() / 8;
  for (int y = 0; y < height; ++y) {
    const uint8_t* m = mask->GetScanline(maskTop + y);
    if (!m) continue;
    uint8_t* d = dest->GetScanline(top + y) + static_cast<int64_t>(left) * destBytes;
    const uint8_t* k = ClipMaskRow(clip, left, top + y);
    for (int x = 0; x < width; ++x, d += destBytes) {
      int c;
      if (kBitMask) {
        const int bit = maskLeft + x;
        // Bits are read from the high end of each byte: bit 10 is in byte 1 at shift 7 - 2 = 5.
        if (!((m[bit >> 3] >> (7 - (bit & 7))) & 1)) continue;
        c = k ? alpha * k[x] / 255 : alpha;
      } else {
        const int v = m[maskLeft + x];
        // One division by 65025, which is 255 * 255, loses less than dividing twice. The largest
        // product, 255 * 255 * 255 = 16581375, fits an int.
        c = k ? alpha * k[x] * v / 65025 : alpha * v / 255;
      }
      paint(d, c);
    }
  }
}

template <class Paint>
void PaintMask(bool bitMask, Bitmap* dest, int left, int top, int width, int height,
               BitmapSource* mask, int maskLeft, int maskTop, int alpha, const ClipRegion* clip,
               const Paint& paint) {
  if (bitMask) {
    PaintMaskRows<true>(dest, left, top, width, height, mask, maskLeft, maskTop, alpha, clip, paint);
  } else {
    PaintMaskRows<false>(dest, left, top, width, height, mask, maskLeft, maskTop, alpha, clip,
                         paint);
  }
}

}  // namespace

void CompositeBitmap(Bitmap* dest, int left, int top, int width, int height,
                     BitmapSource* source, int srcLeft, int srcTop, BlendMode blendMode,
                     const ClipRegion* clip) {
  if (!ClipTransfer(dest, left, top, width, height, source, srcLeft, srcTop, clip)) return;
  const int destBpp = dest->GetBPP();
  if (dest->GetFormat() == BitmapFormat::Mask8 && source->GetType() == BitmapType::Plain) {
    // An opaque source covers the whole rectangle, as far as the clip lets it.
    if (HasMaskClip(clip)) {
      // The clip mask itself serves as the coverage, painted at full alpha. It is passed as the
      // source, so no clip goes along, or its bytes would count twice.
      const IntRect& box = clip->GetBox();
      CompositeMask(dest, left, top, width, height, clip->GetMask().Get(), 0xFFFFFFFF,
                    left - box.left, top - box.top, kBlendNormal, nullptr);
    } else {
      FillRect(dest, left, top, width, height, 0xFFFFFFFF);
    }
    return;
  }
  if (destBpp == 8) {
    CompositeOntoEightBit(dest, left, top, width, height, source, srcLeft, srcTop, clip);
    return;
  }
  if (destBpp < 24) return;
  OwnedBitmap converted;
  if (source->GetBPP() < 24) {
    // Only the needed part is converted, so its corner becomes (0, 0) of the new bitmap; with the
    // old source corner kept, the rows would be read from the wrong place. The converted bitmap
    // must live until the row loop ends, since source then points to it.
    const IntRect needed{srcLeft, srcTop, srcLeft + width, srcTop + height};
    converted.Reset(source->CloneConvert(BitmapFormat::Rgb, &needed));
    if (!converted) return;
    source = converted.Get();
    srcLeft = srcTop = 0;
  }
  const int destBytes = destBpp / 8;
  const int srcBytes = source->GetBPP() / 8;
  const bool maskClip = HasMaskClip(clip);
  const ColourRow row =
      ChooseColourRow(maskClip, blendMode == kBlendNormal || blendMode < 0 || blendMode > 11,
                      dest->GetFormat() == BitmapFormat::Argb,
                      source->GetFormat() == BitmapFormat::Argb);
  for (int y = 0; y < height; ++y) {
    const uint8_t* s = source->GetScanline(srcTop + y);
    if (!s) continue;
    row(dest->GetScanline(top + y) + static_cast<int64_t>(left) * destBytes,
        s + static_cast<int64_t>(srcLeft) * srcBytes, width, blendMode, destBytes, srcBytes,
        ClipMaskRow(clip, left, top + y));
  }
}

void CompositeMask(Bitmap* dest, int left, int top, int width, int height, BitmapSource* mask,
                   uint32_t argb, int maskLeft, int maskTop, BlendMode blendMode,
                   const ClipRegion* clip) {
  if (!ClipTransfer(dest, left, top, width, height, mask, maskLeft, maskTop, clip)) return;
  int alpha, red, green, blue;
  ArgbDecode(argb, alpha, red, green, blue);
  if (alpha == 0) return;
  const int maskBpp = mask->GetBPP();
  if (maskBpp != 1 && maskBpp != 8) return;
  const bool bits = maskBpp == 1;
  // Settling the mode here matters to OpaquePaint, whose quick path at full strength tests for
  // kBlendNormal itself.
  const BlendMode blend = blendMode < 0 || blendMode > 11 ? kBlendNormal : blendMode;
  switch (dest->GetFormat()) {
    case BitmapFormat::Argb:
      PaintMask(bits, dest, left, top, width, height, mask, maskLeft, maskTop, alpha, clip,
                ArgbPaint{blue, green, red, blend});
      break;
    case BitmapFormat::Rgb:
    case BitmapFormat::Rgb32:
      PaintMask(bits, dest, left, top, width, height, mask, maskLeft, maskTop, alpha, clip,
                OpaquePaint{blue, green, red, blend});
      break;
    case BitmapFormat::Mask8:
      PaintMask(bits, dest, left, top, width, height, mask, maskLeft, maskTop, alpha, clip,
                CoveragePaint{});
      break;
    case BitmapFormat::EightBpp:
      PaintMask(bits, dest, left, top, width, height, mask, maskLeft, maskTop, alpha, clip,
                GreyPaint{GreyLevel(red, green, blue)});
      break;
    default:
      break;
  }
}

void FillRect(Bitmap* dest, int left, int top, int width, int height, uint32_t argb) {
  if (!dest || !dest->GetBuffer() || width <= 0 || height <= 0) return;
  int alpha, red, green, blue;
  ArgbDecode(argb, alpha, red, green, blue);
  if (alpha == 0) return;
  // The sums are made in 64 bits and cut at the int32 limit before the rectangle meets the bitmap,
  // so a huge width cannot wrap to a negative edge.
  const int64_t right64 = static_cast<int64_t>(left) + width;
  const int64_t bottom64 = static_cast<int64_t>(top) + height;
  IntRect rect{left, top, static_cast<int32_t>(right64 > INT32_MAX ? INT32_MAX : right64),
               static_cast<int32_t>(bottom64 > INT32_MAX ? INT32_MAX : bottom64)};
  rect.Intersect(IntRect{0, 0, dest->GetWidth(), dest->GetHeight()});
  if (rect.IsEmpty()) return;
  const int bpp = dest->GetBPP();
  const int bytes = bpp / 8;
  const int w = static_cast<int>(rect.Width());
  const BitmapFormat format = dest->GetFormat();
  for (int y = rect.top; y < rect.bottom; ++y) {
    uint8_t* d = dest->GetScanline(y) + static_cast<int64_t>(rect.left) * bytes;
    if (bpp == 8) {
      int level;
      // A coverage mask has no colour, so the fill aims at 255 and only alpha matters: alpha 128
      // over 100 gives (32640 + 12700) / 255 = 177.
      if (format == BitmapFormat::Mask8) {
        level = 255;
      } else if (format == BitmapFormat::EightBpp) {
        level = GreyLevel(red, green, blue);
      } else {
        return;
      }
      if (alpha == 255) {
        memset(d, level, static_cast<size_t>(w));
      } else {
        for (int x = 0; x < w; ++x) {
          d[x] = static_cast<uint8_t>((alpha * level + d[x] * (255 - alpha)) / 255);
        }
      }
    } else if (bpp == 24 || bpp == 32) {
      for (int x = 0; x < w; ++x, d += bytes) {
        if (alpha == 255) {
          d[0] = static_cast<uint8_t>(blue);
          d[1] = static_cast<uint8_t>(green);
          d[2] = static_cast<uint8_t>(red);
          if (bytes == 4) d[3] = static_cast<uint8_t>(alpha);  // Rgb32 keeps it too
        } else if (format == BitmapFormat::Argb) {
          OntoArgb(d, blue, green, red, alpha, kBlendNormal);
        } else {
          MixOpaque(d, blue, green, red, alpha, kBlendNormal);
        }
      }
    } else {
      return;
    }
  }
}

}  // namespace vz
