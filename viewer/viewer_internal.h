#ifndef VZ_VIEWER_VIEWER_INTERNAL_H
#define VZ_VIEWER_VIEWER_INTERNAL_H

// Operations shared by the viewer core's files.

#include <climits>
#include <cstdint>

#include "engine/core/geometry/rect.h"

namespace vz {

class Rgb565Bitmap;

// A 64-bit result saturated to 32 bits.
inline int32_t Clamp32(int64_t value) {
  if (value < INT32_MIN) return INT32_MIN;
  if (value > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// The groups of objects in the viewer state that are released together; the
// numbers are those the shell's documentation uses. A group may fall through
// to the next one.
enum class ReleaseGroup : int32_t {
  Parser = 1,            // the parser, with its document and every indirect object
  Page = 2,
  ContentParser = 3,
  MainRender = 4,        // context, renderer, device and bitmap; then PresentedImage
  PresentedImage = 5,
  MinimapRender = 6,     // context, renderer, device and bitmap; then MinimapWork
  MinimapWork = 7,       // the work device and bitmap; then OverlayThumbnail
  OverlayThumbnail = 8,
  HostObjects = 9,       // the font provider and the host file access
  ScratchImages = 10,
  ScreenImages = 11,     // the thumbnail and the screen image
  RenderedImage = 12,    // and the rectangle it covers
  RenderedBitmap = 13,   // and the bands of a scroll
};

// Frees the objects of the group and clears their fields; a value outside the
// enumeration releases nothing.
void ReleaseRenderGroup(ReleaseGroup group);

// Page sizes in points are kept below this, and page sizes in pixels below
// kMaxPagePixels, so that the geometry's sums stay far inside 32 bits.
constexpr int32_t kMaxPagePoints = 1 << 24;
constexpr int32_t kMaxPagePixels = 1 << 28;

// A page size in points truncated to an integer, 0 to kMaxPagePoints.
int32_t PointsOf(float size);

// The rotated page size in pixels from zoom, resolution and rotation; a fit
// mode pins one dimension to the view.
void ComputePagePixelSize();
// The scroll limits of a page larger than the view.
void ComputeScrollLimits();
// The gaps around a page smaller than the view: left, top, right, bottom.
IntRect ComputePagePlacement();
// The thumbnail's size in the minimap box.
void ComputeMinimapSize();

// Clamps the offset to the limits, moves what was rendered with the page and
// restarts the render of what is not.
void ScrollToInternal(int32_t x, int32_t y);
void SetZoomPercentInternal(int32_t percent);
// A fit without a page, or on a page of zero width or height, changes nothing.
void FitPageInternal();
void FitWidthInternal();
void FitHeightInternal();
// The fit mode's zoom for the current page (Percent keeps the zoom).
void ReapplyZoomMode();
void SetViewSizeInternal(int32_t width, int32_t height);
void RotateClockwise();
void RotateCounterClockwise();
void SetRotationInternal(int32_t target);

// Recomputes the page's pixel size after a change of resolution without
// making any image: a fit mode's zoom is worked out again and the offset is
// clamped to the new limits.
void ApplyResolutionChange();

// Where the page part of the turned thumbnail lies in the view.
IntRect ThumbnailRectInView();
// Fills the view around a page smaller than the view with the gap colour.
void PaintPageGap(Rgb565Bitmap* image);
// Draws the turned minimap into the bottom-right corner with a frame around
// the visible part of the page.
void DrawMinimapOverlay(Rgb565Bitmap* image);

// Draws the minimap thumbnail, turned and enlarged, where the page lies in
// image; 1 when something was drawn.
int32_t BuildQuickPreview(Rgb565Bitmap* image);

}  // namespace vz

#endif
