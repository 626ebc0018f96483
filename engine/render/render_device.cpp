/*
 * Draws paths, rectangles and bitmaps through one owned driver and fills in for what that driver
 * cannot do. SetDeviceDriver loads the driver's size, capabilities and clip box into cached
 * fields; the drawing methods decide from that cache, so whatever changes the clip has to refresh
 * the box afterwards. Where a capability is absent but pixels can be read, ReadBack fetches the
 * area, a memory bitmap takes the drawing and WriteBack returns it to the device. A read-back
 * whose clipped area is empty counts as success.
 */
#include "engine/render/render_device.h"

#include <cmath>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/geometry/numbers.h"
#include "engine/page/graph_state.h"
#include "engine/page/path_data.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/blend.h"
#include "engine/render/composite.h"

namespace vz {

DeviceDriver::~DeviceDriver() = default;

// Optional operations: a driver that does not override them answers false. RenderDevice::FillRect
// takes that answer as the cue to compose through read-back, and SetClipPathStroke passes it on
// with the clip unchanged.
bool DeviceDriver::SetClipPathStroke(const PathData&, const Matrix*, const GraphState&) {
  return false;
}
bool DeviceDriver::SetPixel(int, int, uint32_t) { return false; }
bool DeviceDriver::FillRect(const IntRect&, uint32_t) { return false; }
bool DeviceDriver::GetDIBits(Bitmap*, int, int) { return false; }

namespace {

// (left, top) + (width, height) as a rectangle, the far edges saturated.
int32_t Saturate(int64_t v) {
  // The sum has to arrive in 64 bits: 2147483000 + 1000 is 2147484000, which is cut to INT32_MAX
  // instead of wrapping to a negative edge.
  return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
}

// (left, top) + (width, height) as a rectangle (not normalised), the far edges
// saturated.
IntRect RectAt(int left, int top, int64_t width, int64_t height) {
  return IntRect{left, top, Saturate(left + width), Saturate(top + height)};
}

// True when no blending is needed: 0 means nothing is painted, and from 0xFF000000 up alpha is
// 255. 0x80FF0000 fails, and so does 0x00FFFFFF, which has zero alpha but is not 0.
bool IsOpaqueOrNone(uint32_t argb) { return argb == 0 || argb >= 0xFF000000u; }

}  // namespace

RenderDevice::~RenderDevice() { Delete(driver_); }

void RenderDevice::SetDeviceDriver(DeviceDriver* driver) {
  // Setting the same driver again must not delete it; the call then only reads its information
  // anew.
  if (driver != driver_) Delete(driver_);
  driver_ = driver;
  InitDeviceInfo();
}

void RenderDevice::InitDeviceInfo() {
  if (!driver_) {
    // With no driver the capability bits are 0 and the clip box is the default one, so nothing of
    // a former driver stays in the cache.
    width_ = height_ = bpp_ = deviceClass_ = 0;
    caps_ = 0;
    clipBox_ = IntRect{};
    return;
  }
  width_ = driver_->GetCaps(kCapWidth);
  height_ = driver_->GetCaps(kCapHeight);
  bpp_ = driver_->GetCaps(kCapBitsPerPixel);
  caps_ = static_cast<uint32_t>(driver_->GetCaps(kCapRenderCaps));
  deviceClass_ = driver_->GetCaps(kCapDeviceClass);
  // Comes after width_ and height_ are read, because the fallback box is made from them.
  UpdateClipBox();
}

void RenderDevice::UpdateClipBox() {
  // A driver without a clip box gets the whole device area, overwriting anything the failed call
  // left in clipBox_.
  if (driver_ && driver_->GetClipBox(clipBox_)) return;
  clipBox_ = IntRect{0, 0, width_, height_};
}

int RenderDevice::GetCaps(int capId) const { return driver_ ? driver_->GetCaps(capId) : 0; }

bool RenderDevice::CreateCompatibleBitmap(Bitmap* bitmap, int width, int height) const {
  return bitmap && bitmap->Create(width, height,
                                  caps_ & kRenderCapAlphaOutput ? BitmapFormat::Argb
                                                                : BitmapFormat::Rgb);
}

void RenderDevice::SaveState() {
  if (driver_) driver_->SaveState();
}

void RenderDevice::RestoreState() {
  if (!driver_) return;
  driver_->RestoreState();
  // Popping brings back an earlier clip, so the cached box would otherwise still describe the
  // dropped one.
  UpdateClipBox();
}

bool RenderDevice::SetClipPathFill(const PathData& path, const Matrix* matrix, int fillMode) {
  if (!driver_ || !driver_->SetClipPathFill(path, matrix, fillMode)) return false;
  UpdateClipBox();
  return true;
}

bool RenderDevice::SetClipPathStroke(const PathData& path, const Matrix* matrix,
                                     const GraphState& style) {
  if (!driver_ || !driver_->SetClipPathStroke(path, matrix, style)) return false;
  UpdateClipBox();
  return true;
}

bool RenderDevice::SetClipRect(const IntRect& rect) {
  PathData path;
  // Top and bottom change places because IntRect has y down while a path rectangle takes its lower
  // y first. The path is already in device pixels, hence no matrix below.
  if (!path.AppendRect(static_cast<float>(rect.left), static_cast<float>(rect.bottom),
                       static_cast<float>(rect.right), static_cast<float>(rect.top))) {
    return false;
  }
  return SetClipPathFill(path, nullptr, kFillNonZero);
}

ClipHandle RenderDevice::SaveClip() { return driver_ ? driver_->SaveClip() : nullptr; }

bool RenderDevice::RestoreClip(ClipHandle clip) {
  if (!driver_ || !driver_->RestoreClip(clip)) return false;
  UpdateClipBox();
  return true;
}

void RenderDevice::FreeClip(ClipHandle clip) {
  if (driver_) driver_->FreeClip(clip);
}

bool RenderDevice::SnapRectangle(const PathData& path, const Matrix* matrix,
                                 IntRect& pixels) const {
  const int count = path.GetPointCount();
  // A rectangle outline has four points, or five when the first is repeated to close it.
  if (count != 4 && count != 5) return false;
  FloatRect rect;
  if (!path.IsRectAfterTransform(matrix, &rect)) return false;
  // NaN would pass through the clamp below unchanged, as both of its comparisons are false, and
  // then reach the conversions to int.
  if (!std::isfinite(rect.left) || !std::isfinite(rect.right) || !std::isfinite(rect.bottom) ||
      !std::isfinite(rect.top)) {
    return false;
  }
  // Edges far beyond the device cannot change which pixels are filled: a
  // rectangle cut there is still far too wide to be snapped.
  const float margin = 64;
  auto clamp = [](float v, float low, float high) { return v < low ? low : (v > high ? high : v); };
  // The limits also keep the later conversions to int in range: on a device 800 wide, a right edge
  // of 1e12 becomes 864.
  rect.left = clamp(rect.left, -margin, width_ + margin);
  rect.right = clamp(rect.right, -margin, width_ + margin);
  rect.bottom = clamp(rect.bottom, -margin, height_ + margin);
  rect.top = clamp(rect.top, -margin, height_ + margin);
  // Device space is y down: the rectangle's bottom is its upper edge.
  pixels = rect.GetOuterRect();
  int width = RoundNearest(rect.Width());
  if (width < 1) {
    width = 1;
    // A line of no width lying exactly on a pixel edge, such as 5 to 5, has an empty outer
    // rectangle; it is widened to 5 to 6 so that something is painted.
    if (pixels.right == pixels.left) ++pixels.right;
  }
  int height = RoundNearest(rect.Height());
  if (height < 1) {
    height = 1;
    if (pixels.bottom == pixels.top) ++pixels.bottom;
  }
  // Thin rectangles cover their rounded size, on the side where more of them lies.
  if (width < 3 && pixels.Width() >= width + 1) {
    if (rect.left - pixels.left > pixels.right - rect.right) {
      ++pixels.left;
    } else {
      --pixels.right;
    }
  }
  if (height < 3 && pixels.Height() >= height + 1) {
    if (rect.bottom - pixels.top > pixels.bottom - rect.top) {
      ++pixels.top;
    } else {
      --pixels.bottom;
    }
  }
  return true;
}

bool RenderDevice::DrawPath(const PathData& path, const Matrix* matrix, const GraphState* style,
                            uint32_t fillArgb, uint32_t strokeArgb, int fillMode) {
  if (!driver_) return false;
  // Both unused colours are turned into 0 here, so the tests below need to look only at the
  // colours. It also guarantees that a non-zero strokeArgb comes with a style.
  if ((fillMode & kFillRuleMask) == kFillNone) fillArgb = 0;
  if (!style) strokeArgb = 0;
  if (strokeArgb == 0 && !(fillMode & kFillNoRectSnap)) {
    IntRect pixels;
    // A failed fill is not final: the path then takes the general route below.
    if (SnapRectangle(path, matrix, pixels) && FillRect(pixels, fillArgb)) return true;
  }
  if ((!IsOpaqueOrNone(fillArgb) || !IsOpaqueOrNone(strokeArgb)) &&
      !(caps_ & kRenderCapAlphaPath)) {
    if (!(caps_ & kRenderCapGetBits)) return false;
    return DrawThroughReadBack(path, matrix, style, fillArgb, strokeArgb, fillMode);
  }
  return driver_->DrawPath(path, matrix, style, fillArgb, strokeArgb, fillMode);
}

bool RenderDevice::DrawThroughReadBack(const PathData& path, const Matrix* matrix,
                                       const GraphState* style, uint32_t fillArgb,
                                       uint32_t strokeArgb, int fillMode) {
  // style is dereferenced only for a non-zero stroke colour, which DrawPath allows only with a
  // style.
  FloatRect bounds = strokeArgb ? path.GetStrokeBoundingBox(style->lineWidth, style->miterLimit)
                                : path.GetBoundingBox();
  if (matrix) bounds.Transform(*matrix);
  IntRect area = bounds.GetOuterRect();
  // A pixel more on every side for hairlines and anti-aliased edges.
  area = IntRect{area.left == INT32_MIN ? area.left : area.left - 1,
                 area.top == INT32_MIN ? area.top : area.top - 1,
                 area.right == INT32_MAX ? area.right : area.right + 1,
                 area.bottom == INT32_MAX ? area.bottom : area.bottom + 1};
  area.Intersect(clipBox_);
  if (area.IsEmpty()) return true;
  OwnedNew<Bitmap> back(ReadBack(area, false));
  if (!back) return false;
  Matrix shifted = matrix ? *matrix : Matrix();
  // Moves the area's corner to the bitmap's origin: with area.left at 100, device x 120 lands in
  // column 20.
  shifted.Translate(static_cast<float>(-area.left), static_cast<float>(-area.top));
  {
    // The block ends the temporary device before the bitmap it is attached to is written back.
    BitmapDevice temporary;
    if (!temporary.Attach(back.Get())) return false;
    temporary.DrawPath(path, &shifted, style, fillArgb, strokeArgb, fillMode);
  }
  WriteBack(back.Get(), area);
  return true;
}

// The caller owns the result. Needs a driver and an area that is not empty; the callers check both
// first.
Bitmap* RenderDevice::ReadBack(const IntRect& area, bool rgb32) const {
  OwnedNew<Bitmap> back(New<Bitmap>());
  const int width = static_cast<int>(area.Width()), height = static_cast<int>(area.Height());
  const bool made = back && (rgb32 ? back->Create(width, height, BitmapFormat::Rgb32)
                                   : CreateCompatibleBitmap(back.Get(), width, height));
  if (!made) return nullptr;
  driver_->GetDIBits(back.Get(), area.left, area.top);
  return back.Release();
}

bool RenderDevice::WriteBack(Bitmap* back, const IntRect& area) {
  // Normal blending, because the drawing has already been combined with the device's pixels inside
  // the bitmap.
  return driver_->SetDIBits(back, 0, IntRect{0, 0, back->GetWidth(), back->GetHeight()},
                            area.left, area.top, kBlendNormal);
}

bool RenderDevice::FillRect(const IntRect& rect, uint32_t argb) {
  if (!driver_) return false;
  if (driver_->FillRect(rect, argb)) return true;
  if (!(caps_ & kRenderCapGetBits)) return false;
  IntRect area = rect;
  area.Intersect(clipBox_);
  if (area.IsEmpty()) return true;
  OwnedNew<Bitmap> back(ReadBack(area, false));
  if (!back) return false;
  // Qualified because the member of the same name hides the free function. The bitmap covers just
  // the clipped area, so all of it is filled.
  vz::FillRect(back.Get(), 0, 0, back->GetWidth(), back->GetHeight(), argb);
  WriteBack(back.Get(), area);
  return true;
}

bool RenderDevice::GetDIBits(Bitmap* bitmap, int left, int top) {
  if (!driver_ || !(caps_ & kRenderCapGetBits)) return false;
  return driver_->GetDIBits(bitmap, left, top);
}

bool RenderDevice::SetDIBits(BitmapSource* bitmap, int left, int top, BlendMode blendMode) {
  if (!driver_ || !bitmap) return false;
  IntRect dest = RectAt(left, top, bitmap->GetWidth(), bitmap->GetHeight());
  dest.Intersect(clipBox_);
  if (dest.IsEmpty()) return true;
  // The part of the bitmap that survives clipping: drawn at left -10 with the clip from 0 to 50,
  // it gives columns 10 to 60 of the source.
  const IntRect source{dest.left - left, dest.top - top, dest.right - left, dest.bottom - top};
  // The driver has to manage both the blend mode and any alpha by itself; if either is beyond it,
  // the bitmap is composited over a read-back.
  if ((blendMode == kBlendNormal || (caps_ & kRenderCapBlendModes)) &&
      (!bitmap->IsAlphaType() || (caps_ & kRenderCapAlphaImage))) {
    return driver_->SetDIBits(bitmap, 0, source, dest.left, dest.top, blendMode);
  }
  if (!(caps_ & kRenderCapGetBits)) return false;
  OwnedNew<Bitmap> back(ReadBack(dest, true));
  if (!back) return false;
  CompositeBitmap(back.Get(), 0, 0, back->GetWidth(), back->GetHeight(), bitmap, source.left,
                  source.top, blendMode, nullptr);
  return WriteBack(back.Get(), dest);
}

bool RenderDevice::StretchDIBits(BitmapSource* bitmap, int left, int top, int width, int height,
                                 int flags) {
  if (!driver_ || !bitmap) return false;
  IntRect clip = RectAt(left, top, width, height);
  clip.Intersect(clipBox_);
  if (clip.IsEmpty()) return true;
  // The full target size goes along with the clip, since the scale follows from the whole size and
  // not from the visible part.
  return driver_->StretchDIBits(bitmap, 0, left, top, width, height, clip, flags);
}

bool RenderDevice::SetBitMask(BitmapSource* mask, int left, int top, uint32_t argb) {
  if (!driver_ || !mask) return false;
  // The whole mask is handed over without being cut to clipBox_ first, so clipping is left to the
  // driver.
  return driver_->SetDIBits(mask, argb, IntRect{0, 0, mask->GetWidth(), mask->GetHeight()}, left,
                            top, kBlendNormal);
}

bool RenderDevice::StretchBitMask(BitmapSource* mask, int left, int top, int width, int height,
                                  uint32_t argb, int flags) {
  if (!driver_ || !mask) return false;
  IntRect clip = RectAt(left, top, width, height);
  clip.Intersect(clipBox_);
  return driver_->StretchDIBits(mask, argb, left, top, width, height, clip, flags);
}

}  // namespace vz
