#include "viewer/rgb565_bitmap.h"
#include "viewer/viewer_internal.h"
#include "viewer/viewer_state.h"

namespace vz {

int32_t BuildQuickPreview(Rgb565Bitmap* image) {
  const ViewerState& v = g_viewer;
  if (!v.quickDrawEnabled || !v.thumbnail || !image) return 0;
  const IntRect p = ComputePagePlacement();
  // The visible part of the page, in page pixels.
  IntRect visible{Clamp32(-int64_t{v.scrollX} - p.left), Clamp32(-int64_t{v.scrollY} - p.top),
                  Clamp32(int64_t{v.viewWidth} - v.scrollX - p.left),
                  Clamp32(int64_t{v.viewHeight} - v.scrollY - p.top)};
  // With scrollX -100, p.left 0 and a view 320 wide, the span is 100 to 420; a page 400 wide cuts
  // it to 400.
  visible.Intersect(IntRect{0, 0, v.pageWidthPx, v.pageHeightPx});

  // The page part of the thumbnail, turned to the rotation and enlarged.
  OwnedImage part(NewRgb565Image(v.thumbWidth, v.thumbHeight));
  if (!part) return 0;
  part->CopyRect(0, 0, v.thumbWidth, v.thumbHeight, v.thumbnail, v.thumbX, v.thumbY);
  OwnedImage turned;
  switch (v.rotation & 3) {
    case 1:
      turned.Reset(part->Rotate(true, false));
      break;
    case 2:
      turned.Reset(part->Rotate(false, false));
      break;
    case 3:
      turned.Reset(part->Rotate(false, true));
      break;
    default:
      turned.Reset(part.Release());
      break;
  }
  if (!turned) return 0;
  OwnedImage scaled(turned->ScaleBilinear(v.pageWidthPx, v.pageHeightPx, &visible));
  if (!scaled) return 0;
  image->CopyRect(p.left, p.top, scaled->GetWidth(), scaled->GetHeight(), scaled.Get(), 0, 0);
  return 1;
}

}  // namespace vz
