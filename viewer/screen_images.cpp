// What the core draws into the screen image besides the rendered page: the gap
// around a small page and the minimap overlay.

#include "engine/core/bitmap/bitmap.h"
#include "engine/core/base/memory.h"
#include "viewer/rgb565_bitmap.h"
#include "viewer/viewer_internal.h"
#include "viewer/viewer_state.h"

namespace vz {
namespace {

constexpr uint16_t kBlack565 = 0x0000;
constexpr uint16_t kBlue565 = 0x001F;
constexpr uint16_t kYellow565 = 0xFFE0;

using OwnedBitmap = OwnedNew<Bitmap>;

// The minimap turned half round: every row copied reversed into the mirrored row.
Bitmap* RotateBitmap180(Bitmap* source) {
  OwnedBitmap turned(New<Bitmap>());
  const int width = source->GetWidth();
  const int height = source->GetHeight();
  if (!turned || !turned->Create(width, height, BitmapFormat::Argb)) return nullptr;
  for (int y = 0; y < height; ++y) {
    // Pixels move as whole uint32_t values, so the source has to be a 32-bit bitmap; the minimap
    // is created as Argb.
    const uint32_t* from = reinterpret_cast<const uint32_t*>(source->GetScanline(y));
    uint32_t* to = reinterpret_cast<uint32_t*>(turned->GetScanline(height - 1 - y));
    if (!from || !to) return nullptr;
    // In a 4 by 3 bitmap the pixel at (0, 0) lands at (3, 2).
    for (int x = 0; x < width; ++x) to[width - 1 - x] = from[x];
  }
  return turned.Release();
}

// The minimap bitmap turned to the view's rotation, as a screen image.
Rgb565Bitmap* TurnedMinimap(Bitmap* minimap, int32_t rotation) {
  OwnedBitmap turned;
  switch (rotation & 3) {
    case 1:
      turned.Reset(minimap->SwapXY(true, false));
      break;
    case 2:
      turned.Reset(RotateBitmap180(minimap));
      break;
    case 3:
      turned.Reset(minimap->SwapXY(false, true));
      break;
    default:
      break;
  }
  // Unturned, the minimap itself is read and stays with its owner; a turned copy is freed on
  // return. A failed turn leaves a null source and so gives no image.
  Bitmap* source = (rotation & 3) ? turned.Get() : minimap;
  if (!source) return nullptr;
  OwnedImage image(New<Rgb565Bitmap>());
  if (!image || !image->FromBitmap(source)) return nullptr;
  return image.Release();
}

// One rounded step of the overlay's 1/16 fixed point: (a * b * 16 / c + 8) >> 4.
int32_t ScaleSixteenths(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return 0;
  // With a 100, b 300 and c 800 the quotient is 600, and (600 + 8) >> 4 gives 38 for the exact
  // 37.5. The 64-bit operands keep the product from overflowing 32 bits.
  return Clamp32(((a * b * 16) / c + 8) >> 4);
}

}  // namespace

// The thumbnail's box in view pixels. thumbX and thumbY are stored for the unturned minimap, so
// each rotation has its own formula, and odd quarter turns swap width and height.
IntRect ThumbnailRectInView() {
  const ViewerState& v = g_viewer;
  const int32_t mx = v.minimapX, my = v.minimapY, mw = v.minimapWidth, mh = v.minimapHeight;
  const int32_t tx = v.thumbX, ty = v.thumbY, tw = v.thumbWidth, th = v.thumbHeight;
  int32_t left, top, width, height;
  switch (v.rotation & 3) {
    case 1:
      left = mx + mw - ty - th, top = my + tx, width = th, height = tw;
      break;
    case 2:
      left = mx + mw - tx - tw, top = my + ty, width = tw, height = th;
      break;
    case 3:
      left = mx + mw - ty - th, top = my + mh - tx - tw, width = th, height = tw;
      break;
    default:
      left = mx + tx, top = my + ty, width = tw, height = th;
      break;
  }
  return IntRect{left, top, left + width, top + height};
}

// The placement rectangle holds four margin widths, not coordinates. Without scrolling, side
// margins of 20 and a page 200 wide put the page at 20 to 220 and the end of the box at 240.
void PaintPageGap(Rgb565Bitmap* image) {
  if (!image) return;
  const ViewerState& v = g_viewer;
  const IntRect p = ComputePagePlacement();
  const int32_t pageLeft = v.scrollX + p.left;
  const int32_t pageTop = v.scrollY + p.top;
  const int32_t pageRight = pageLeft + v.pageWidthPx;
  const int32_t pageBottom = pageTop + v.pageHeightPx;
  const int32_t boxRight = pageRight + p.right;
  const uint16_t gap = v.gapColor565;
  // The side strips are as high as the page and the other two as wide as the box, so the corners
  // are filled once.
  image->FillRect(IntRect{v.scrollX, pageTop, pageLeft, pageBottom}, gap);
  image->FillRect(IntRect{pageRight, pageTop, boxRight, pageBottom}, gap);
  image->FillRect(IntRect{v.scrollX, v.scrollY, boxRight, pageTop}, gap);
  image->FillRect(IntRect{v.scrollX, pageBottom, boxRight, pageBottom + p.bottom}, gap);
}

void DrawMinimapOverlay(Rgb565Bitmap* image) {
  ViewerState& v = g_viewer;
  if (v.zoomMode == ZoomModeFitPage) return;
  // A page larger than the view in just one direction still gets the overlay.
  if (v.pageWidthPx < v.viewWidth && v.pageHeightPx < v.viewHeight) return;
  if (!image || !v.minimapVisibleNow || !v.minimapBitmap) return;
  // A page of no size has no visible part to frame.
  if (v.pageWidthPx <= 0 || v.pageHeightPx <= 0) return;

  v.overlayThumbnail = TurnedMinimap(v.minimapBitmap, v.rotation);
  if (v.overlayThumbnail) {
    image->CopyRect(v.minimapX, v.minimapY, v.overlayThumbnail->GetWidth(),
                    v.overlayThumbnail->GetHeight(), v.overlayThumbnail, 0, 0);
  }

  IntRect visible{0, 0, v.viewWidth, v.viewHeight};
  visible.Intersect(
      IntRect{v.scrollX, v.scrollY, v.scrollX + v.pageWidthPx, v.scrollY + v.pageHeightPx});
  const int64_t vw = visible.right > visible.left ? visible.right - visible.left : 0;
  const int64_t vh = visible.bottom > visible.top ? visible.bottom - visible.top : 0;
  const IntRect thumb = ThumbnailRectInView();
  const bool turned = (v.rotation & 1) != 0;
  const int64_t tw = turned ? v.thumbHeight : v.thumbWidth;
  const int64_t th = turned ? v.thumbWidth : v.thumbHeight;
  IntRect frame;
  // The scroll position is the page's offset in the view, so scrolling right makes it negative and
  // moves the frame right. With a thumbnail 80 wide, a page 800 wide, a view 200 wide and scrollX
  // -400, the frame starts 40 pixels into the thumbnail and is 20 wide.
  frame.left = thumb.left - ScaleSixteenths(tw, v.scrollX, v.pageWidthPx);
  frame.top = thumb.top - ScaleSixteenths(th, v.scrollY, v.pageHeightPx);
  frame.right = frame.left + ScaleSixteenths(tw, vw, v.pageWidthPx);
  frame.bottom = frame.top + ScaleSixteenths(th, vh, v.pageHeightPx);

  // Three rings on the frame's outermost pixels, from the outside in.
  const uint16_t middle = v.minimapPointerOutside ? kBlue565 : kYellow565;
  const uint16_t rings[3] = {kBlack565, middle, kBlack565};
  // A frame from 40 to 60 gets rings at 41 to 59, 42 to 58 and 43 to 57.
  for (int i = 0; i < 3; ++i) {
    const IntRect ring{frame.left + 1 + i, frame.top + 1 + i, frame.right - 1 - i,
                       frame.bottom - 1 - i};
    image->DrawFrame(ring, rings[i], 1);
  }
  image->DrawFrame(IntRect{thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1},
                   kBlack565, 1);
  ReleaseRenderGroup(ReleaseGroup::OverlayThumbnail);
}

}  // namespace vz
