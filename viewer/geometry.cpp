// The viewer's geometry: page size in pixels, placement in the view, scroll
// limits, fit modes, rotation and the minimap size. Integer arithmetic in 1/16
// steps, rounded by adding 8 and shifting right by 4; products of sizes,
// resolutions and zooms are taken in 64 bits and saturated.

#include <climits>

#include "engine/core/base/memory.h"
#include "viewer/entry_frame.h"
#include "viewer/rgb565_bitmap.h"
#include "viewer/viewer.h"
#include "viewer/viewer_internal.h"
#include "viewer/viewer_state.h"

namespace vz {
namespace {

// 100 percent x 72 points per inch x 16.
constexpr int64_t kFitScale = 115200;

// On overflow neither factor is zero, so their signs alone decide which end of the range to
// return.
int64_t MulSat(int64_t a, int64_t b) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return ((a < 0) != (b < 0)) ? INT64_MIN : INT64_MAX;
  return product;
}

int32_t EffectiveDpi(int32_t dpi) { return dpi < 1 ? kDefaultDpi : dpi; }
int32_t EffectiveZoom(int32_t zoom) { return zoom < 1 ? kDefaultZoomPercent : zoom; }

// The page's dimensions as turned, each with the resolution that goes with it.
struct TurnedPage {
  int32_t widthPt, widthDpi, heightPt, heightDpi;
};

// An odd number of quarter turns swaps the sides. Each side keeps its own resolution, so the
// turned width is the page height with dpiY.
TurnedPage Turned() {
  const ViewerState& v = g_viewer;
  const int32_t dx = EffectiveDpi(v.dpiX);
  const int32_t dy = EffectiveDpi(v.dpiY);
  if (v.rotation & 1) return TurnedPage{v.pageHeightPt, dy, v.pageWidthPt, dx};
  return TurnedPage{v.pageWidthPt, dx, v.pageHeightPt, dy};
}

int32_t PixelsOf(int32_t points, int32_t dpi, int32_t zoom) {
  // 7200 is 72 points per inch times 100 percent; the factor 16 keeps four fraction bits for
  // rounding. 595 points at 96 dpi and 100 percent give 12693, and (12693 + 8) >> 4 = 793 pixels.
  const int64_t v = MulSat(MulSat(MulSat(points, dpi), zoom), 16) / 7200;
  const int64_t pixels = (v + 8) >> 4;
  if (pixels < 0) return 0;
  return pixels > kMaxPagePixels ? kMaxPagePixels : static_cast<int32_t>(pixels);
}

// A fit zoom in 1/16 percent, or -1 when the page has no extent there.
int64_t FitZoom16(int32_t viewSize, int32_t dpi, int32_t points) {
  // A view of 480 pixels and a side of 612 points at 96 dpi give 55296000 / 58752 = 941, which
  // ZoomOf16 rounds to 59 percent.
  const int64_t denominator = MulSat(dpi, points);
  if (denominator <= 0) return -1;
  return MulSat(viewSize, kFitScale) / denominator;
}

int32_t ZoomOf16(int64_t zoom16) { return Clamp32((zoom16 + 8) >> 4); }

// Writes zoom only on success. Fails without a page or when the turned page has no width.
bool FitWidthZoom(int32_t& zoom) {
  if (!g_viewer.page) return false;
  const TurnedPage p = Turned();
  const int64_t zx = FitZoom16(g_viewer.viewWidth, p.widthDpi, p.widthPt);
  if (zx < 0) return false;
  zoom = ZoomOf16(zx);
  return true;
}

bool FitHeightZoom(int32_t& zoom) {
  if (!g_viewer.page) return false;
  const TurnedPage p = Turned();
  const int64_t zy = FitZoom16(g_viewer.viewHeight, p.heightDpi, p.heightPt);
  if (zy < 0) return false;
  zoom = ZoomOf16(zy);
  return true;
}

bool FitPageZoom(int32_t& zoom) {
  int32_t zx = 0;
  int32_t zy = 0;
  if (!FitWidthZoom(zx) || !FitHeightZoom(zy)) return false;
  // The smaller zoom is the one at which both sides fit.
  zoom = zx < zy ? zx : zy;
  return true;
}

// The zoom a fit mode asks for now; false in Percent mode or when the fit
// cannot be worked out.
bool ModeZoom(int32_t& zoom) {
  switch (g_viewer.zoomMode) {
    case ZoomModeFitPage:
      return FitPageZoom(zoom);
    case ZoomModeFitWidth:
      return FitWidthZoom(zoom);
    case ZoomModeFitHeight:
      return FitHeightZoom(zoom);
    default:
      return false;
  }
}

// Drops what was drawn at the old scale; the loaded page and its parsed content are not released
// here.
void ReleaseForNewScale() {
  ReleaseRenderGroup(ReleaseGroup::MainRender);
  ReleaseRenderGroup(ReleaseGroup::RenderedBitmap);
  ReleaseRenderGroup(ReleaseGroup::RenderedImage);
}

// Scroll values are offsets of the page against the view, so they run from the negative minimum up
// to 0. The limits must be current, so ComputeScrollLimits has to come first after a size change.
void ClampScroll(int32_t& x, int32_t& y) {
  if (x < g_viewer.scrollMinX) x = g_viewer.scrollMinX;
  if (x > 0) x = 0;
  if (y < g_viewer.scrollMinY) y = g_viewer.scrollMinY;
  if (y > 0) y = 0;
}

}  // namespace

// Also writes the defaults back into the state, so a zoom or resolution below 1 does not outlast
// this call.
void ComputePagePixelSize() {
  ViewerState& v = g_viewer;
  v.zoomPercent = EffectiveZoom(v.zoomPercent);
  v.dpiX = EffectiveDpi(v.dpiX);
  v.dpiY = EffectiveDpi(v.dpiY);
  const TurnedPage p = Turned();
  v.pageWidthPx = PixelsOf(p.widthPt, p.widthDpi, v.zoomPercent);
  v.pageHeightPx = PixelsOf(p.heightPt, p.heightDpi, v.zoomPercent);

  // A fit pins one dimension to the view exactly (not on a page without
  // extent in it, which keeps its zero size).
  switch (v.zoomMode) {
    case ZoomModeFitWidth:
      // The rounded zoom can miss the view slightly: 612 points at 96 dpi and 59 percent come to
      // 481 pixels in a view of 480, which would leave one pixel to scroll.
      if (p.widthPt > 0) v.pageWidthPx = v.viewWidth;
      break;
    case ZoomModeFitHeight:
      if (p.heightPt > 0) v.pageHeightPx = v.viewHeight;
      break;
    case ZoomModeFitPage: {
      const int64_t zx = FitZoom16(v.viewWidth, p.widthDpi, p.widthPt);
      const int64_t zy = FitZoom16(v.viewHeight, p.heightDpi, p.heightPt);
      if (zx < 0 || zy < 0) break;
      // Compares the rounded zooms, as FitPageZoom does. The side with the smaller zoom limits the
      // fit and is pinned; on a tie it is the width.
      if (((zx + 8) >> 4) > ((zy + 8) >> 4))
        v.pageHeightPx = v.viewHeight;
      else
        v.pageWidthPx = v.viewWidth;
      break;
    }
    default:
      break;
  }
}

// A page 816 pixels wide in a view of 480 gives -336, where its right edge meets the view's. A
// page that fits gives 0 and cannot scroll.
void ComputeScrollLimits() {
  ViewerState& v = g_viewer;
  v.scrollMinX = v.pageWidthPx > v.viewWidth ? v.viewWidth - v.pageWidthPx : 0;
  v.scrollMinY = v.pageHeightPx > v.viewHeight ? v.viewHeight - v.pageHeightPx : 0;
}

// The four fields are margins around the page, not edges. An odd pixel goes to the right or
// bottom: a page of 401 in a view of 480 gets 39 on the left and 40 on the right.
IntRect ComputePagePlacement() {
  const ViewerState& v = g_viewer;
  IntRect placement;
  if (v.viewWidth >= v.pageWidthPx) {
    placement.left = (v.viewWidth - v.pageWidthPx) >> 1;
    placement.right = v.viewWidth - placement.left - v.pageWidthPx;
  }
  if (v.viewHeight >= v.pageHeightPx) {
    placement.top = (v.viewHeight - v.pageHeightPx) >> 1;
    placement.bottom = v.viewHeight - placement.top - v.pageHeightPx;
  }
  return placement;
}

void ComputeMinimapSize() {
  ViewerState& v = g_viewer;
  if (!v.page) return;
  const int64_t aw = v.minimapWidth;
  const int64_t ah = v.minimapHeight;
  const int64_t pw = v.pageWidthPt;
  const int64_t ph = v.pageHeightPt;
  if (aw <= 0 || ah <= 0 || pw <= 0 || ph <= 0) {
    v.thumbWidth = v.thumbHeight = 0;
    return;
  }
  // Compares the aspect ratios by cross products, without division. In a 200 x 200 box a 612 x 792
  // page gives 158400 against 122400, so the height fills the box and the width becomes (2472 + 8)
  // >> 4 = 155.
  if (ph * aw < pw * ah) {
    v.thumbWidth = static_cast<int32_t>(aw);
    v.thumbHeight = Clamp32(((ph * aw * 16) / pw + 8) >> 4);
  } else {
    v.thumbWidth = Clamp32(((pw * ah * 16) / ph + 8) >> 4);
    v.thumbHeight = static_cast<int32_t>(ah);
  }
}

// Clamps the target, then moves the page to it. The screen image, if there is one, is rebuilt from
// a quick preview with the rendered part copied on top, so something is shown before the new
// render is ready.
void ScrollToInternal(int32_t x, int32_t y) {
  ViewerState& v = g_viewer;
  const IntRect placement = ComputePagePlacement();
  const int32_t oldShiftX = v.placementShiftX;
  const int32_t oldShiftY = v.placementShiftY;
  v.placementShiftX = -placement.left;
  v.placementShiftY = -placement.top;
  ClampScroll(x, y);
  // The shifts are compared too, because a new page or view size can move the centred page while
  // the scroll stays the same. When nothing moved, the running render is kept.
  if (x == v.scrollX && y == v.scrollY && oldShiftX == v.placementShiftX &&
      oldShiftY == v.placementShiftY)
    return;

  if (v.screenImage) {
    // Made before anything is replaced: a failed allocation inside a frame unwinds from here with
    // the old screen image and scroll still in place.
    OwnedImage image(NewRgb565Image(v.screenImage->GetWidth(), v.screenImage->GetHeight(), 0xFF));
    v.scrollX = x;
    v.scrollY = y;
    if (image) {
      BuildQuickPreview(image.Get());
      // What was rendered moves with the page.
      if (const Rgb565Bitmap* rendered = v.renderedImage) {
        // renderedRect is relative to the page, so adding the scroll gives the place in the view.
        // The sum is taken in 64 bits and clamped, so it cannot overflow.
        image->CopyRect(Clamp32(int64_t{x} + v.renderedRect.left),
                        Clamp32(int64_t{y} + v.renderedRect.top), rendered->GetWidth(),
                        rendered->GetHeight(), rendered, 0, 0);
      }
      Delete(v.screenImage);
      // Release passes ownership to the state; otherwise the OwnedImage would delete the image at
      // the end of the block.
      v.screenImage = image.Release();
    }
  } else {
    v.scrollX = x;
    v.scrollY = y;
  }
  // These belong to the old position. RenderedImage is not released, since the next scroll copies
  // from it again.
  ReleaseRenderGroup(ReleaseGroup::MainRender);
  ReleaseRenderGroup(ReleaseGroup::RenderedBitmap);
}

void SetZoomPercentInternal(int32_t percent) {
  ViewerState& v = g_viewer;
  ReleaseForNewScale();
  // Taken from the old zoom before it is overwritten, in 1/256 steps. From 100 to 150 percent the
  // ratio is 384, and a scroll of -200 becomes (384 * -200) >> 8 = -300.
  const int64_t ratio = (int64_t{percent} * 256) / EffectiveZoom(v.zoomPercent);
  v.zoomPercent = percent;
  ComputePagePixelSize();
  ComputeScrollLimits();
  // The view's top-left page point stays where it was.
  ScrollToInternal(Clamp32(MulSat(ratio, v.scrollX) >> 8), Clamp32(MulSat(ratio, v.scrollY) >> 8));
  // ScrollToInternal returns early when no offset changed, so the preview is redrawn here for the
  // new scale in any case.
  BuildQuickPreview(v.screenImage);
  ReleaseRenderGroup(ReleaseGroup::RenderedImage);
}

void FitWidthInternal() {
  int32_t zoom = 0;
  if (!FitWidthZoom(zoom)) return;
  // Set before the zoom, because ComputePagePixelSize pins the side that the mode names. When no
  // fit can be worked out, the old mode and zoom stay.
  g_viewer.zoomMode = ZoomModeFitWidth;
  SetZoomPercentInternal(zoom);
}

void FitHeightInternal() {
  int32_t zoom = 0;
  if (!FitHeightZoom(zoom)) return;
  g_viewer.zoomMode = ZoomModeFitHeight;
  SetZoomPercentInternal(zoom);
}

void FitPageInternal() {
  int32_t zoom = 0;
  if (!FitPageZoom(zoom)) return;
  g_viewer.zoomMode = ZoomModeFitPage;
  SetZoomPercentInternal(zoom);
}

void ReapplyZoomMode() {
  switch (g_viewer.zoomMode) {
    case ZoomModeFitPage:
      FitPageInternal();
      break;
    case ZoomModeFitWidth:
      FitWidthInternal();
      break;
    case ZoomModeFitHeight:
      FitHeightInternal();
      break;
    default:
      break;
  }
}

void SetViewSizeInternal(int32_t width, int32_t height) {
  ViewerState& v = g_viewer;
  // Decided before anything else, and never undone.
  if (width > 400 || height > 400) v.minimapWidth = v.minimapHeight = 200;
  // An empty or unchanged size ends here, but the minimap choice above has already been made.
  if (width <= 0 || height <= 0 || (width == v.viewWidth && height == v.viewHeight)) return;
  ReleaseForNewScale();
  v.viewWidth = width;
  v.viewHeight = height;
  if (v.screenImage) {
    Rgb565Bitmap* image = NewRgb565Image(width, height, 0xFF);
    Delete(v.screenImage);
    v.screenImage = image;
  }
  // Places the minimap box in the bottom right corner of the view.
  v.minimapX = v.viewWidth - v.minimapWidth;
  v.minimapY = v.viewHeight - v.minimapHeight;
  ComputeScrollLimits();
  ScrollToInternal(v.scrollX, v.scrollY);
}

void RotateClockwise() {
  ViewerState& v = g_viewer;
  ReleaseForNewScale();
  // The view's top-left corner on the page becomes its top-right corner.
  const IntRect p = ComputePagePlacement();
  const int64_t h = v.pageHeightPx;
  // Worked out from the old scroll, margins and height before the turn, since ReapplyZoomMode may
  // scroll as well. With a view 480 wide and an unscrolled page of 816 x 1056, x is 480 - 1056 =
  // -576 and y is 0: the old top-left corner now shows at the top right.
  const int64_t x = int64_t{v.viewWidth} - v.scrollY - h - p.top - p.left;
  const int64_t y = int64_t{v.scrollX} + p.left - p.top;
  v.rotation = (v.rotation + 1) & 3;
  ReapplyZoomMode();
  ComputePagePixelSize();
  ComputeScrollLimits();
  ScrollToInternal(Clamp32(x), Clamp32(y));
}

void RotateCounterClockwise() {
  ViewerState& v = g_viewer;
  ReleaseForNewScale();
  // Saved first, because ReapplyZoomMode below may change both.
  const int64_t scrollX = v.scrollX;
  const int64_t scrollY = v.scrollY;
  // Adding 3 is one turn back modulo 4 without going negative: 0 becomes 3.
  v.rotation = (v.rotation + 3) & 3;
  ReapplyZoomMode();
  ComputePagePixelSize();
  const IntRect p = ComputePagePlacement();
  ComputeScrollLimits();
  // The reverse of RotateClockwise, so it uses the height and margins after the turn. Continuing
  // that example, a scroll of -576, 0 gives x = 0 and y = 480 + 576 - 1056 = 0.
  const int64_t h = v.pageHeightPx;
  const int64_t x = scrollY + p.top - p.left;
  const int64_t y = int64_t{v.viewWidth} - scrollX - h - p.top - p.left;
  ScrollToInternal(Clamp32(x), Clamp32(y));
}

void SetRotationInternal(int32_t target) {
  ViewerState& v = g_viewer;
  // Quarter turns are counted modulo 4.
  target %= 4;
  // The remainder keeps the sign in C++, so -1 stays -1 and becomes 3 here.
  if (target < 0) target += 4;
  if (target < v.rotation) {
    // Going from 3 to 0 takes three turns back, not one forward. The count is fixed before the
    // loop, as each turn changes v.rotation.
    for (int32_t n = v.rotation - target; n > 0; --n) RotateCounterClockwise();
  } else {
    for (int32_t n = target - v.rotation; n > 0; --n) RotateClockwise();
  }
  ReleaseRenderGroup(ReleaseGroup::RenderedImage);
}

void ApplyResolutionChange() {
  ViewerState& v = g_viewer;
  int32_t zoom = 0;
  // Stores the zoom directly instead of calling SetZoomPercentInternal, so the scroll is only
  // clamped, not scaled, and no render is released or preview drawn here.
  if (ModeZoom(zoom)) v.zoomPercent = zoom;
  ComputePagePixelSize();
  ComputeScrollLimits();
  const IntRect placement = ComputePagePlacement();
  v.placementShiftX = -placement.left;
  v.placementShiftY = -placement.top;
  ClampScroll(v.scrollX, v.scrollY);
}

}  // namespace vz

using vz::g_viewer;

extern "C" void ViewerSetViewSize(int32_t width, int32_t height) {
  vz::RunFramed([width, height] { vz::SetViewSizeInternal(width, height); });
}

extern "C" void ViewerScrollTo(int32_t x, int32_t y) {
  vz::RunFramed([x, y] { vz::ScrollToInternal(x, y); });
}

extern "C" void ViewerSetZoomPercent(int32_t percent) {
  // Leaves any fit mode first; otherwise ComputePagePixelSize would pin a side to the view again.
  g_viewer.zoomMode = ZoomModePercent;
  vz::RunFramed([percent] {
    vz::SetZoomPercentInternal(percent);
    g_viewer.showPartial = 1;
  });
}

extern "C" void ViewerFitPage(void) {
  vz::RunFramed([] { vz::FitPageInternal(); });
}
extern "C" void ViewerFitWidth(void) {
  vz::RunFramed([] { vz::FitWidthInternal(); });
}
extern "C" void ViewerFitHeight(void) {
  vz::RunFramed([] { vz::FitHeightInternal(); });
}

extern "C" void ViewerSetRotation(int32_t quarterTurns) {
  vz::RunFramed([quarterTurns] {
    // The argument is the final orientation, not a turn to add: passing 1 twice turns the page
    // once.
    vz::SetRotationInternal(quarterTurns);
    g_viewer.showPartial = 1;
  });
}
