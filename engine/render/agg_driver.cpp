/*
 * Draws paths, rectangles, pixels and bitmaps into one target bitmap, limited by an optional clip
 * region. Rasterised paths arrive as spans of coverage bytes at one of two sinks:
 * ScanlineCompositor blends a colour into the target, while MaskSink records a clip path in a mask
 * that IntersectClipCoverage merges into clip_. Drawing reads clip_ as it stands, so a clip must
 * be set before the drawing it should limit. Saved clips are copies: SaveState keeps its own in
 * saved_, while a handle from SaveClip belongs to the caller until FreeClip.
 */
#include "engine/render/agg_driver.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/page/path_data.h"
#include "engine/render/blend.h"
#include "engine/render/composite.h"
#include "engine/render/path_rasterizer.h"
#include "engine/render/pixel_blend.h"

namespace vz {
namespace {

// Composites the coverage of one fill or stroke straight into the target's
// rows, through the clip region.
class ScanlineCompositor : public CoverageSink {
 public:
  // Full cover takes effect only where IsAlphaType holds for the target; elsewhere the flag is
  // dropped and edges stay anti-aliased. On a Mask8 target grey_ is 255, so painting drives the
  // mask towards full coverage.
  ScanlineCompositor(Bitmap* target, const ClipRegion* region, uint32_t argb, bool fullCover)
      : target_(target) {
    ArgbDecode(argb, alpha_, red_, green_, blue_);
    format_ = target->GetFormat();
    grey_ = format_ == BitmapFormat::EightBpp ? GreyLevel(red_, green_, blue_) : 255;
    fullCover_ = fullCover && target->IsAlphaType();
    box_ = region ? region->GetBox() : IntRect{0, 0, target->GetWidth(), target->GetHeight()};
    if (region && region->GetKind() == ClipRegion::MaskKind) mask_ = region->GetMask().Get();
  }

  void Render(int y, int x, int length, const uint8_t* covers) override {
    if (y < box_.top || y >= box_.bottom) return;
    int end = x + length;
    // covers moves along with x so that each byte stays with its pixel. A span at x = 5 of length
    // 10, in a box from 8 to 12, skips 3 bytes and draws 4 pixels.
    if (x < box_.left) {
      covers += box_.left - x;
      x = box_.left;
    }
    if (end > box_.right) end = box_.right;
    if (x >= end) return;
    const int bytes = target_->GetBPP() / 8;
    uint8_t* d = target_->GetScanline(y) + static_cast<int64_t>(x) * bytes;
    const uint8_t* k = mask_ ? mask_->GetScanline(y - box_.top) + (x - box_.left) : nullptr;
    const int n = end - x;
    switch (format_) {
      case BitmapFormat::EightBpp:
      case BitmapFormat::Mask8:
        for (int i = 0; i < n; ++i) Grey(d + i, Coverage(covers[i], k, i));
        break;
      case BitmapFormat::Rgb:
      case BitmapFormat::Rgb32:
        for (int i = 0; i < n; ++i, d += bytes) Opaque(d, bytes, Coverage(covers[i], k, i));
        break;
      case BitmapFormat::Argb:
        for (int i = 0; i < n; ++i, d += 4) Alpha(d, Coverage(covers[i], k, i));
        break;
      default:
        break;
    }
  }

 private:
  // Multiplies shape coverage, mask and alpha, each 0 to 255: 128, 128 and 255 give 16384 / 255 =
  // 64. With full cover the shape's own value is ignored, so a pixel in a span gets the whole
  // alpha, still reduced by the mask.
  int Coverage(int v, const uint8_t* k, int i) const {
    if (fullCover_) return k ? k[i] * alpha_ / 255 : alpha_;
    return k ? (v * k[i] * alpha_ / 255) / 255 : v * alpha_ / 255;
  }
  // At c = 51 a grey of 200 over 100 gives (100 * 204 + 200 * 51) / 255 = 120.
  void Grey(uint8_t* d, int c) const {
    if (c == 0) return;
    *d = static_cast<uint8_t>(c == 255 ? grey_ : (*d * (255 - c) + grey_ * c) / 255);
  }
  void Opaque(uint8_t* d, int bytes, int c) const {
    if (c == 0) return;
    // c reaches 255 only if alpha_ is 255 too, so a plain store needs no blending and a fourth
    // byte becomes 255.
    if (c == 255) {
      d[0] = static_cast<uint8_t>(blue_);
      d[1] = static_cast<uint8_t>(green_);
      d[2] = static_cast<uint8_t>(red_);
      if (bytes == 4) d[3] = static_cast<uint8_t>(alpha_);
      return;
    }
    MixOpaque(d, blue_, green_, red_, c, kBlendNormal);
  }
  void Alpha(uint8_t* d, int c) const {
    if (c == 0) return;
    if (c == 255) {
      d[0] = static_cast<uint8_t>(blue_);
      d[1] = static_cast<uint8_t>(green_);
      d[2] = static_cast<uint8_t>(red_);
      d[3] = static_cast<uint8_t>(alpha_);
      return;
    }
    OntoArgb(d, blue_, green_, red_, c, kBlendNormal);
  }

  Bitmap* target_;
  int alpha_, red_, green_, blue_, grey_;
  BitmapFormat format_;
  bool fullCover_;
  IntRect box_;
  Bitmap* mask_ = nullptr;
};

// Writes the coverage of a clip path into a Mask8 placed at the box's corner
// and notes which pixels it touched.
class MaskSink : public CoverageSink {
 public:
  MaskSink(Bitmap* mask, const IntRect& box) : mask_(mask), box_(box) {}

  // Copies without clipping, so spans must lie inside the box; the driver gives the rasteriser the
  // same box. New bytes replace what was there and do not add up.
  void Render(int y, int x, int length, const uint8_t* covers) override {
    memcpy(mask_->GetScanline(y - box_.top) + (x - box_.left), covers,
           static_cast<size_t>(length));
    if (touched_.IsEmpty()) {
      touched_ = IntRect{x, y, x + length, y + 1};
    } else {
      touched_.Union(IntRect{x, y, x + length, y + 1});
    }
  }
  const IntRect& Touched() const { return touched_; }

 private:
  Bitmap* mask_;
  IntRect box_;
  IntRect touched_;
};

}  // namespace

AggDriver::AggDriver(Bitmap* target) : target_(target) {}

AggDriver::~AggDriver() {
  Delete(clip_);
  for (int i = 0; i < saved_.GetSize(); ++i) FreeClip(saved_[i]);
}

IntRect AggDriver::GetBox() const {
  return clip_ ? clip_->GetBox() : IntRect{0, 0, target_->GetWidth(), target_->GetHeight()};
}

int AggDriver::GetCaps(int capId) const {
  switch (capId) {
    case kCapDeviceClass:
      return kDeviceDisplay;
    case kCapWidth:
      return target_->GetWidth();
    case kCapHeight:
      return target_->GetHeight();
    case kCapBitsPerPixel:
      return target_->GetBPP();
    case kCapRenderCaps:
      return target_->IsAlphaType() ? 0x1F1 : 0x1B1;
    default:
      return 0;
  }
}

void AggDriver::SaveState() {
  ClipHandle saved = SaveClip();
  // With no clip a null entry is pushed, which keeps saves and restores paired. If the array
  // cannot take the entry, the copy is freed at once.
  if (saved_.Add(static_cast<ClipRegion*>(saved)) < 0) FreeClip(saved);
}

void AggDriver::RestoreState() {
  const int last = saved_.GetSize() - 1;
  if (last < 0) return;
  ClipHandle saved = saved_[last];
  saved_.RemoveAt(last);
  RestoreClip(saved);
  FreeClip(saved);
}

// Needs clip_ to exist, which both callers ensure. It rasterises into a mask the size of the clip
// box, merges that, then trims the clip to the touched area. Running out of memory shows as an
// empty clip, not as a false result.
template <typename Rasterize>
bool AggDriver::IntersectClipCoverage(Rasterize rasterize) {
  const IntRect box = clip_->GetBox();
  if (box.IsEmpty()) return true;
  BitmapRef mask;
  Bitmap* bits = mask.New();
  if (!bits || !bits->Create(static_cast<int>(box.Width()), static_cast<int>(box.Height()),
                             BitmapFormat::Mask8)) {
    clip_->IntersectRect(IntRect{});  // without memory nothing can pass safely
    return true;
  }
  // The sink writes only the spans it is given, so all other pixels must start at zero to be
  // clipped away.
  memset(bits->GetBuffer(), 0, static_cast<size_t>(bits->GetPitch()) * bits->GetHeight());
  MaskSink sink(bits, box);
  rasterize(box, sink);
  if (sink.Touched().IsEmpty()) {
    clip_->IntersectRect(IntRect{});
    return true;
  }
  clip_->IntersectMask(box.left, box.top, mask);
  // Keep only the part the path reaches.
  if (sink.Touched() != box) clip_->IntersectRect(sink.Touched());
  return true;
}

bool AggDriver::SetClipPathFill(const PathData& path, const Matrix* matrix, int fillMode) {
  if (!clip_) {
    clip_ = New<ClipRegion>(target_->GetWidth(), target_->GetHeight());
    if (!clip_) return false;
  }
  FloatRect rect;
  if (path.GetPointCount() == 5 && path.IsRectAfterTransform(matrix, &rect)) {
    // A rectangle clips whole pixels, without anti-aliasing.
    clip_->IntersectRect(rect.GetOuterRect());
    return true;
  }
  return IntersectClipCoverage([&](const IntRect& box, MaskSink& sink) {
    RasterizeFill(path, matrix, (fillMode & kFillRuleMask) == kFillNonZero, box, sink);
  });
}

bool AggDriver::SetClipPathStroke(const PathData& path, const Matrix* matrix,
                                  const GraphState& style) {
  if (!clip_) {
    clip_ = New<ClipRegion>(target_->GetWidth(), target_->GetHeight());
    if (!clip_) return false;
  }
  return IntersectClipCoverage([&](const IntRect& box, MaskSink& sink) {
    RasterizeStroke(path, matrix, style, box, sink);
  });
}

// The fill goes first so that the stroke lies on top. A colour of exactly 0 skips its pass, and an
// empty clip or a target without a buffer counts as success.
bool AggDriver::DrawPath(const PathData& path, const Matrix* matrix, const GraphState* style,
                         uint32_t fillArgb, uint32_t strokeArgb, int fillMode) {
  const IntRect box = GetBox();
  if (box.IsEmpty() || !target_->GetBuffer()) return true;
  const bool fullCover = (fillMode & kFillFullCover) != 0;
  if (fillMode != kFillNone && fillArgb != 0) {
    ScanlineCompositor compositor(target_, clip_, fillArgb, fullCover);
    RasterizeFill(path, matrix, (fillMode & kFillRuleMask) == kFillNonZero, box, compositor);
  }
  if (style && strokeArgb != 0) {
    ScanlineCompositor compositor(target_, clip_, strokeArgb, fullCover);
    RasterizeStroke(path, matrix, *style, box, compositor);
  }
  return true;
}

bool AggDriver::SetPixel(int x, int y, uint32_t argb) {
  if (clip_) {
    if (!clip_->GetBox().Contains(x, y)) return true;
    if (clip_->GetKind() == ClipRegion::MaskKind) {
      // Mask coverage scales the alpha alone: alpha 200 at coverage 128 becomes 200 * 128 / 255 =
      // 100.
      const uint32_t alpha = (argb >> 24) * static_cast<uint32_t>(clip_->GetCoverage(x, y)) / 255;
      argb = (argb & 0xFFFFFF) | (alpha << 24);
    }
  }
  target_->SetPixel(x, y, argb);
  return true;
}

bool AggDriver::FillRect(const IntRect& rect, uint32_t argb) {
  IntRect area = rect;
  area.Intersect(GetBox());
  if (area.IsEmpty()) return true;
  const int width = static_cast<int>(area.Width());
  const int height = static_cast<int>(area.Height());
  if (!clip_ || clip_->GetKind() != ClipRegion::MaskKind) {
    vz::FillRect(target_, area.left, area.top, width, height, argb);
    return true;
  }
  // The clip mask itself is the shape painted, so no clip is passed again. With the box at left 10
  // and the area at 14, reading starts at mask column 4.
  const IntRect& box = clip_->GetBox();
  CompositeMask(target_, area.left, area.top, width, height, clip_->GetMask().Get(), argb,
                area.left - box.left, area.top - box.top, kBlendNormal, nullptr);
  return true;
}

ClipHandle AggDriver::SaveClip() { return clip_ ? New<ClipRegion>(*clip_) : nullptr; }

// The handle is copied and stays with its holder, who can restore it again; null brings back the
// whole bitmap.
bool AggDriver::RestoreClip(ClipHandle clip) {
  Delete(clip_);
  clip_ = clip ? New<ClipRegion>(*static_cast<ClipRegion*>(clip)) : nullptr;
  return true;
}

bool AggDriver::GetClipBox(IntRect& box) {
  box = GetBox();
  return true;
}

bool AggDriver::FreeClip(ClipHandle clip) {
  if (!clip) return false;
  Delete(static_cast<ClipRegion*>(clip));
  return true;
}

bool AggDriver::GetDIBits(Bitmap* bitmap, int left, int top) {
  if (!bitmap) return false;
  bitmap->TransferBitmap(0, 0, bitmap->GetWidth(), bitmap->GetHeight(), target_, left, top);
  return true;
}

bool AggDriver::SetDIBits(BitmapSource* bitmap, uint32_t argb, const IntRect& srcRect, int left,
                          int top, BlendMode blendMode) {
  if (!bitmap) return false;
  const int width = static_cast<int>(srcRect.Width());
  const int height = static_cast<int>(srcRect.Height());
  // The sizes are tested before the narrowed copies are used, as a rectangle can span more than an
  // int holds.
  if (srcRect.Width() <= 0 || srcRect.Height() <= 0 || srcRect.Width() > INT32_MAX ||
      srcRect.Height() > INT32_MAX) {
    return true;
  }
  // A mask is painted in argb with normal blending; blendMode counts only for the other bitmaps.
  if (bitmap->IsMaskType()) {
    CompositeMask(target_, left, top, width, height, bitmap, argb, srcRect.left, srcRect.top,
                  kBlendNormal, clip_);
  } else {
    CompositeBitmap(target_, left, top, width, height, bitmap, srcRect.left, srcRect.top,
                    blendMode, clip_);
  }
  return true;
}

// A negative width or height runs back from left or top: left 100 with width -40 covers 60 to 100.
// Only the part inside the target and clip is stretched, then composited through clip_.
bool AggDriver::StretchDIBits(BitmapSource* bitmap, uint32_t argb, int left, int top, int width,
                              int height, const IntRect& clip, int flags) {
  if (!bitmap || width == 0 || height == 0) return true;
  // The stretched image's own coordinates start at its top-left device pixel.
  const int64_t originX = width < 0 ? static_cast<int64_t>(left) + width : left;
  const int64_t originY = height < 0 ? static_cast<int64_t>(top) + height : top;
  const int64_t imageRight = originX + (width < 0 ? -static_cast<int64_t>(width) : width);
  const int64_t imageBottom = originY + (height < 0 ? -static_cast<int64_t>(height) : height);
  IntRect area = clip;
  area.Intersect(IntRect{0, 0, target_->GetWidth(), target_->GetHeight()});
  auto saturate = [](int64_t v) {
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
  };
  area.Intersect(IntRect{saturate(originX), saturate(originY), saturate(imageRight),
                         saturate(imageBottom)});
  if (area.IsEmpty()) return true;
  const int64_t movedLeft = area.left - originX, movedTop = area.top - originY;
  const int64_t movedRight = area.right - originX, movedBottom = area.bottom - originY;
  if (movedLeft < INT32_MIN || movedRight > INT32_MAX || movedTop < INT32_MIN ||
      movedBottom > INT32_MAX) {
    return true;
  }
  const IntRect moved{static_cast<int32_t>(movedLeft), static_cast<int32_t>(movedTop),
                      static_cast<int32_t>(movedRight), static_cast<int32_t>(movedBottom)};
  // The signed sizes go through unchanged, with the visible part given relative to the image's
  // corner: an area starting at 70 in an image at 60 begins at 10. A null result draws nothing and
  // still returns true.
  OwnedNew<Bitmap> part(bitmap->StretchTo(width, height, flags & 1, &moved));
  if (!part) return true;
  if (part->IsMaskType()) {
    CompositeMask(target_, area.left, area.top, part->GetWidth(), part->GetHeight(), part.Get(),
                  argb, 0, 0, kBlendNormal, clip_);
  } else {
    CompositeBitmap(target_, area.left, area.top, part->GetWidth(), part->GetHeight(), part.Get(),
                    0, 0, kBlendNormal, clip_);
  }
  return true;
}

}  // namespace vz
