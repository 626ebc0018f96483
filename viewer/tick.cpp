// The time-sliced work of the viewer core: each tick advances the parse of the
// current page, then the render of the visible part of it, then the render of
// the minimap thumbnail, asking the host's clock after every engine step.

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/page/content_parser.h"
#include "engine/page/page.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/progressive_renderer.h"
#include "engine/render/render_context.h"
#include "viewer/entry_frame.h"
#include "viewer/rgb565_bitmap.h"
#include "viewer/viewer.h"
#include "viewer/viewer_internal.h"
#include "viewer/viewer_state.h"

using vz::g_viewer;

namespace vz {
namespace {

// Results of the steps: the progressive status plus one; 5 for a minimap
// without its render objects.
enum StepResult : int32_t {
  kStepReady = 1,
  kStepToBeContinued = 2,
  kStepDone = 3,
  kStepFailed = 4,
  kStepMissing = 5,
};

// The cast relies on the numeric order of ProgressiveStatus: each value plus one must be the
// StepResult of the same meaning, or the switches in TickDocument take the wrong branch.
int32_t StepOf(ProgressiveStatus status) { return static_cast<int32_t>(status) + 1; }

// Without a host clock the time stands still at 0: differences are then 0, so no step is paused
// and no interval passes.
uint32_t Now() {
  const HostServices* host = g_viewer.hostServices;
  return host && host->tickCount ? host->tickCount(host->userData) : 0;
}

// Answers yes once the tick's budget is spent; unsigned differences keep a
// wrapping counter right.
class HostPauseHandler : public PauseHandler {
 public:
  int32_t NeedToPauseNow() override {
    // A start of 0xFFFFFFF0 and a clock of 0x10 differ by 32 across the wrap, which ends a budget
    // of 30. A budget exactly reached still runs on.
    return static_cast<uint32_t>(Now() - g_viewer.tickStart) > g_viewer.tickBudget ? 1 : 0;
  }
};

// The handler has no fields of its own and reads the budget from g_viewer, so one instance serves
// the parser and both renderers.
HostPauseHandler g_hostPause;

// The host may shut the core down and start it again from inside reportError:
// the call runs outside the tick's frame, and the tick returns right after it.
void ReportToHost(int32_t code) {
  FrameSuspension suspension;
  const HostServices* host = g_viewer.hostServices;
  if (host && host->reportError) host->reportError(host->userData, code);
}

void Present(Rgb565Bitmap* image) {
  const HostServices* host = g_viewer.hostServices;
  if (!image || !host || !host->presentBitmap) return;
  // ViewerGetScreenImage stores this rectangle; it goes back to the host unchanged with every
  // presentation until it is stored anew.
  const IntRect& d = g_viewer.dirtyRect;
  const ViewerRect dirty{d.left, d.top, d.right, d.bottom};
  host->presentBitmap(host->userData, &dirty, reinterpret_cast<const uint16_t*>(image->GetPixels()),
                      image->GetStride(), image->GetWidth(), image->GetHeight());
}

// presentedImage becomes a copy of source with the gap and the minimap overlay,
// and goes to the host.
void PresentCopyOf(const Rgb565Bitmap* source) {
  ReleaseRenderGroup(ReleaseGroup::PresentedImage);
  if (!source) return;
  // Gap and overlay are painted into a clone, so the stored images stay free of them and can be
  // composed again with a newer minimap or frame. A null clone passes through the three calls
  // below, each of which returns on null.
  g_viewer.presentedImage = source->Clone();
  PaintPageGap(g_viewer.presentedImage);
  DrawMinimapOverlay(g_viewer.presentedImage);
  Present(g_viewer.presentedImage);
}

// Milliseconds since then by the host's clock, unsigned, beyond the interval.
bool IntervalPassed(uint32_t now, uint32_t then, int32_t interval) {
  // The interval is compared as unsigned too, so -1 becomes the largest value and is never
  // exceeded, while 0 passes after one millisecond.
  return static_cast<uint32_t>(now - then) > static_cast<uint32_t>(interval);
}

// The caller owns the result, which is null when the bitmap is missing or the conversion fails.
Rgb565Bitmap* ImageOf(Bitmap* bitmap) {
  OwnedImage image(New<Rgb565Bitmap>());
  if (!image || !bitmap || !image->FromBitmap(bitmap)) return nullptr;
  return image.Release();
}

// The view's rectangle with the page's origin at (0, 0): scrollX -400 and a view 200 wide give 400
// to 600. Rectangles kept in these units stay comparable after a scroll, which is how old renders
// are matched with the new view.
IntRect ViewInPagePixels() {
  const ViewerState& v = g_viewer;
  return IntRect{-v.scrollX, -v.scrollY, v.viewWidth - v.scrollX, v.viewHeight - v.scrollY};
}

bool IsEmptyRect(const IntRect& r) { return r.right <= r.left || r.bottom <= r.top; }

IntRect Intersection(IntRect a, const IntRect& b) {
  a.Intersect(b);
  return a;
}

// The union of what both cover: an empty side adds nothing (not its corner).
void UniteCovered(IntRect& covered, const IntRect& other) {
  if (IsEmptyRect(other)) return;
  if (IsEmptyRect(covered)) {
    covered = other;
    return;
  }
  covered.Union(other);
}

void ComputeMainMatrix(Matrix& matrix) {
  const ViewerState& v = g_viewer;
  const IntRect p = ComputePagePlacement();
  // The origin is the scroll position plus the margin, the same sum PaintPageGap uses, so the
  // rendered page and the painted gap meet edge to edge.
  v.page->GetDisplayMatrix(matrix, v.scrollX + p.left, v.scrollY + p.top, v.pageWidthPx,
                           v.pageHeightPx, v.rotation);
}

void ComputeMinimapMatrix(Matrix& matrix) {
  ViewerState& v = g_viewer;
  // The sizes have to be current before the centring reads them. A minimap 100 wide with a
  // thumbnail 60 wide gives thumbX 20.
  ComputeMinimapSize();
  v.thumbX = (v.minimapWidth - v.thumbWidth) / 2;
  v.thumbY = (v.minimapHeight - v.thumbHeight) / 2;
  // Rotation is 0 here because TurnedMinimap turns the finished bitmap when the overlay is drawn;
  // a turn here as well would be applied twice.
  v.page->GetDisplayMatrix(matrix, v.thumbX, v.thumbY, v.thumbWidth, v.thumbHeight, 0);
}

// The minimap's background with a white page box where the thumbnail goes.
void ClearMinimap(Bitmap* bitmap, BitmapDevice* device) {
  const ViewerState& v = g_viewer;
  bitmap->Clear(v.minimapBackground);
  device->FillRect(IntRect{v.thumbX, v.thumbY, v.thumbX + v.thumbWidth, v.thumbY + v.thumbHeight},
                   0xFFFFFFFF);
}

// A bitmap and a device over it, made when missing; false when they cannot be.
bool EnsureBitmapDevice(Bitmap*& bitmap, BitmapDevice*& device, int32_t width, int32_t height,
                        BitmapFormat format) {
  // An existing bitmap is kept whatever its size or format, so the old one must be released before
  // other dimensions can take effect. If only the device fails, the bitmap stays and a later call
  // makes just the device.
  if (!bitmap) {
    OwnedNew<Bitmap> made(New<Bitmap>());
    if (!made || !made->Create(width, height, format)) return false;
    bitmap = made.Release();
  }
  if (!device) {
    OwnedNew<BitmapDevice> made(New<BitmapDevice>());
    if (!made || !made->Attach(bitmap)) return false;
    device = made.Release();
  }
  return true;
}

int32_t StepPageParse() {
  ViewerState& v = g_viewer;
  if (!v.page) return kStepFailed;
  // A parsed page without a parser needs no work. While a parser exists its own status decides,
  // and once it is done the switch below does nothing and reports done on each further tick.
  if (v.page->GetParseState() == kPageParsed && !v.contentParser) return kStepDone;
  if (!v.contentParser) {
    v.contentParser = New<ContentParser>();
    if (!v.contentParser) return kStepFailed;
  }
  switch (v.contentParser->GetStatus()) {
    case ProgressiveStatus::Ready:
      v.contentParser->Start(v.page, &g_hostPause, nullptr);
      break;
    case ProgressiveStatus::ToBeContinued:
      v.contentParser->Continue(&g_hostPause);
      break;
    default:
      break;
  }
  return StepOf(v.contentParser->GetStatus());
}

void PrepareMinimapRender() {
  ViewerState& v = g_viewer;
  if (!v.page) return;
  // This runs on every tick of a full render once the page is parsed. When both objects already
  // exist, made stays false and the function returns before the clearing below, which would wipe
  // the minimap drawn so far.
  bool made = false;
  if (!v.minimapRenderer) {
    v.minimapRenderer = New<ProgressiveRenderer>();
    made = true;
  }
  if (!v.minimapContext) {
    v.minimapContext = New<RenderContext>();
    if (v.minimapContext) v.minimapContext->InitForPage(v.page, nullptr, 1);
    made = true;
  }
  if (!made || v.minimapDevice || !v.minimapRenderer || !v.minimapContext) return;
  Matrix matrix;
  // This sets the thumbnail's place and size, which the bitmap creation and ClearMinimap below
  // depend on.
  ComputeMinimapMatrix(matrix);
  v.minimapContext->AppendLayer(v.page, &matrix);
  if (!EnsureBitmapDevice(v.minimapBitmap, v.minimapDevice, v.minimapWidth, v.minimapHeight,
                          BitmapFormat::Argb))
    return;
  ClearMinimap(v.minimapBitmap, v.minimapDevice);
  Delete(v.screenImage);
  // The new image has the view's size, so PresentPartial can copy finished bands into it.
  v.screenImage = NewRgb565Image(v.viewWidth, v.viewHeight, 0xFF);
  Delete(v.thumbnail);
  v.thumbnail = ImageOf(v.minimapBitmap);
}

// The part of the view the main render draws: all of it, or the band that
// the last image does not cover (in view pixels); the band is remembered in
// page pixels.
IntRect ChooseMainClip() {
  // Take a view of 200 by 300 scrolled from (0, 0) to (-30, -40): it now shows columns 30 to 230
  // and rows 40 to 340 of the page, and the old render covers columns 30 to 200 and rows 40 to 300
  // of that. Two renders follow, first the missing rows and then the missing columns.
  ViewerState& v = g_viewer;
  const IntRect view = ViewInPagePixels();
  IntRect covered = Intersection(view, v.renderedRect);
  // Bands finished since the last stored image count as covered, so the next render picks what is
  // still missing.
  UniteCovered(covered, v.rowBand);
  UniteCovered(covered, v.columnBand);
  IntRect clip{0, 0, v.viewWidth, v.viewHeight};
  if (IsEmptyRect(covered)) {
    v.rowBand = view;
    return clip;
  }
  const int32_t coveredLeft = covered.left + v.scrollX;
  const int32_t coveredRight = covered.right + v.scrollX;
  const int32_t coveredTop = covered.top + v.scrollY;
  const int32_t coveredBottom = covered.bottom + v.scrollY;
  // In the example this holds on the second render: with the row band added, the covered part is
  // 300 high and ends at view column 170, so the clip is columns 170 to 200 at full height. If the
  // view is covered completely, the clip comes out empty.
  if (covered.bottom - covered.top == v.viewHeight) {
    // Only columns are missing.
    if (coveredLeft == 0) {
      clip.left = coveredRight;
    } else {
      clip.right = coveredLeft;
    }
    v.columnBand = IntRect{clip.left - v.scrollX, clip.top - v.scrollY, clip.right - v.scrollX,
                           clip.bottom - v.scrollY};
    return clip;
  }
  // On the first render of the example the covered part is 260 high, so the clip is view rows 260
  // to 300, limited to the covered columns 0 to 170. The column render fills the corner later.
  clip.left = coveredLeft;
  clip.right = coveredRight;
  if (coveredTop == 0) {
    clip.top = coveredBottom;
  } else {
    clip.bottom = coveredTop;
  }
  v.rowBand = IntRect{clip.left - v.scrollX, clip.top - v.scrollY, clip.right - v.scrollX,
                      clip.bottom - v.scrollY};
  return clip;
}

int32_t StepMainRender() {
  ViewerState& v = g_viewer;
  if (!v.page) return kStepFailed;
  if (!v.mainRenderer) {
    v.mainRenderer = New<ProgressiveRenderer>();
    if (!v.mainRenderer) return kStepFailed;
  }
  switch (v.mainRenderer->GetStatus()) {
    case ProgressiveStatus::Ready: {
      if (!v.mainContext) {
        v.mainContext = New<RenderContext>();
        if (!v.mainContext) return kStepFailed;
        v.mainContext->InitForPage(v.page, nullptr, 1);
        Matrix matrix;
        ComputeMainMatrix(matrix);
        v.mainContext->AppendLayer(v.page, &matrix);
      }
      if (!EnsureBitmapDevice(v.mainBitmap, v.mainDevice, v.viewWidth, v.viewHeight,
                              BitmapFormat::Rgb32))
        return kStepFailed;
      // The whole bitmap turns white, not just the clip. Outside the clip it holds no page
      // content, so bands have to be collected and the old image pasted back in
      // CompleteMainRender.
      v.mainBitmap->Clear(0xFFFFFFFF);
      // The clip must be chosen and set before Start, which may already draw until the budget runs
      // out.
      v.mainClip = ChooseMainClip();
      v.mainDevice->SetClipRect(v.mainClip);
      v.mainRenderer->Start(v.mainContext, v.mainDevice, &g_hostPause);
      break;
    }
    case ProgressiveStatus::ToBeContinued:
      v.mainRenderer->Continue(&g_hostPause);
      break;
    // A finished renderer reports done again without drawing. A repeated request for the same view
    // thus goes straight to CompleteMainRender, which presents the stored image with the current
    // minimap.
    default:
      break;
  }
  return StepOf(v.mainRenderer->GetStatus());
}

int32_t StepMinimapRender() {
  ViewerState& v = g_viewer;
  if (!v.page || !v.minimapRenderer || !v.minimapContext || !v.minimapBitmap ||
      !v.minimapDevice)
    return kStepMissing;
  switch (v.minimapRenderer->GetStatus()) {
    case ProgressiveStatus::Ready:
      // Rendering goes into a separate work bitmap, so the overlay keeps showing the last copy
      // taken by TakeMinimapWork, not a freshly cleared one.
      if (!EnsureBitmapDevice(v.minimapWorkBitmap, v.minimapWorkDevice, v.minimapWidth,
                              v.minimapHeight, BitmapFormat::Argb))
        return kStepFailed;
      ClearMinimap(v.minimapWorkBitmap, v.minimapWorkDevice);
      v.minimapRenderer->Start(v.minimapContext, v.minimapWorkDevice, &g_hostPause);
      break;
    case ProgressiveStatus::ToBeContinued:
      v.minimapRenderer->Continue(&g_hostPause);
      break;
    default:
      break;
  }
  return StepOf(v.minimapRenderer->GetStatus());
}

// The minimap so far becomes the thumbnail.
void TakeMinimapWork() {
  ViewerState& v = g_viewer;
  if (!v.minimapBitmap || !v.minimapWorkBitmap) return;
  v.minimapBitmap->TransferBitmap(0, 0, v.minimapWidth, v.minimapHeight, v.minimapWorkBitmap, 0, 0);
  Delete(v.thumbnail);
  v.thumbnail = ImageOf(v.minimapBitmap);
}

int32_t PresentPartial() {
  ViewerState& v = g_viewer;
  const uint32_t now = Now();
  if (!v.showPartial || !IntervalPassed(now, v.presentTick, v.progressiveShowInterval)) return 0;
  // The time is stored before the conversion, so a failed conversion also waits a full interval
  // before the next try.
  v.presentTick = now;
  OwnedImage band(ImageOf(v.mainBitmap));
  if (!band) return 0;
  // Around a band the view keeps what was on screen; a full render replaces it.
  const IntRect& clip = v.mainClip;
  const bool wholeView = clip.left <= 0 && clip.top <= 0 && clip.right >= v.viewWidth &&
                         clip.bottom >= v.viewHeight;
  if (!wholeView && v.screenImage && v.screenImage->GetWidth() == band->GetWidth() &&
      v.screenImage->GetHeight() == band->GetHeight()) {
    // The main bitmap has the view's size, so the band sits at the same coordinates in both
    // images.
    v.screenImage->CopyRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top,
                            band.Get(), clip.left, clip.top);
  } else {
    Delete(v.screenImage);
    v.screenImage = band.Release();
  }
  PresentCopyOf(v.screenImage);
  return 1;
}

// Copies rect (page pixels) of the main bitmap into the collector of band
// renders, at its place in the view.
void CollectBand(const IntRect& rect) {
  // The caller must make sure that both bitmaps exist. An empty rectangle gives a copy of zero
  // width or height.
  ViewerState& v = g_viewer;
  const int32_t x = rect.left + v.scrollX;
  const int32_t y = rect.top + v.scrollY;
  v.renderedBitmap->TransferBitmap(x, y, rect.right - rect.left, rect.bottom - rect.top,
                                   v.mainBitmap, x, y);
}

int32_t CompleteMainRender() {
  ViewerState& v = g_viewer;
  const IntRect view = ViewInPagePixels();
  const uint32_t now = Now();
  if (view == v.renderedRect) {
    // Nothing new was needed: the stored image again.
    v.presentTick = now;
    v.showPartial = 0;
    PresentCopyOf(v.renderedImage);
    v.fullRenderRequested = 0;
    v.lastRenderDuration = static_cast<int32_t>(Now() - v.renderStart);
    return 1;
  }
  IntRect covered;
  // A row band may be narrower than the view, so its real extent is checked. A column band alone
  // is chosen when the full height is covered, so finishing it completes the view.
  if (!IsEmptyRect(v.rowBand)) {
    covered = v.rowBand;
    UniteCovered(covered, v.columnBand);
  } else if (!IsEmptyRect(v.columnBand)) {
    covered = view;
  }
  const IntRect old = Intersection(view, v.renderedRect);
  // The old image counts only once the bands span the full width. In the scroll example the row
  // band is 170 wide against 200, so the old part is left out, the view is not complete and
  // another render follows. After a purely vertical scroll the band is 200 wide, and band plus old
  // part complete the view.
  if (covered.right - covered.left == view.right - view.left) UniteCovered(covered, old);

  if (covered == view && v.mainBitmap) {
    v.presentTick = now;
    v.showPartial = 0;
    if (v.renderedBitmap) {
      // A collector exists here if an earlier band was finished, so what it still lacks is the
      // column band.
      CollectBand(v.columnBand);
    } else {
      v.renderedBitmap = v.mainBitmap->Clone();
    }
    OwnedImage fresh(ImageOf(v.renderedBitmap));
    if (!fresh) return 0;
    if (v.renderedImage) {
      // What was rendered before wins over the white of the new render.
      fresh->CopyRect(v.renderedRect.left + v.scrollX, v.renderedRect.top + v.scrollY,
                      v.renderedImage->GetWidth(), v.renderedImage->GetHeight(), v.renderedImage,
                      0, 0);
      Delete(v.renderedImage);
    }
    v.renderedImage = fresh.Release();
    Delete(v.screenImage);
    v.screenImage = v.renderedImage->Clone();
    // The rectangle changes after the paste above, which needs the old one to place the old image:
    // in the scroll example at (-30, -40).
    v.renderedRect = view;
    ReleaseRenderGroup(ReleaseGroup::RenderedBitmap);
    PresentCopyOf(v.renderedImage);
    v.fullRenderRequested = 0;
    // The duration runs from the request in ViewerGetScreenImage and includes the presentation;
    // ViewerNeedsPreview compares it with the threshold.
    v.lastRenderDuration = static_cast<int32_t>(Now() - v.renderStart);
    return 1;
  }
  // A band is done, the view not yet: the next tick renders the next band.
  if (v.renderedBitmap) {
    CollectBand(v.rowBand);
  } else if (v.mainBitmap) {
    v.renderedBitmap = v.mainBitmap->Clone();
  }
  // fullRenderRequested stays set on this path, which brings the next tick back to StepMainRender.
  ReleaseRenderGroup(ReleaseGroup::MainRender);
  return 1;
}

int32_t TickDocument() {
  ViewerState& v = g_viewer;
  // The page goes first: the minimap is rendered in ticks that have no full render requested.
  // Parse and main render can share one tick, since both draw on the same budget.
  if (v.fullRenderRequested) {
    const int32_t parse = StepPageParse();
    if (parse == kStepFailed) {
      ReportToHost(ViewerErrorParseFailed);
      return 0;
    }
    if (parse != kStepDone) return 0;
    PrepareMinimapRender();
    switch (StepMainRender()) {
      case kStepFailed:
        // Cleared before the report, because the host may have restarted the core by the time
        // ReportToHost returns.
        v.showPartial = 0;
        ReportToHost(ViewerErrorRenderFailed);
        return 0;
      case kStepToBeContinued:
        return PresentPartial();
      case kStepDone:
        return CompleteMainRender();
      default:
        return 0;
    }
  }
  if (!v.minimapRenderPending) return 0;
  switch (StepMinimapRender()) {
    case kStepFailed:
      ReportToHost(ViewerErrorRenderFailed);
      return 0;
    case kStepToBeContinued: {
      if (!v.minimapBitmap) return 0;
      TakeMinimapWork();
      const uint32_t now = Now();
      if (v.minimapEnabled && v.progressiveShowInterval != 0 &&
          IntervalPassed(now, v.presentTick, v.progressiveShowInterval)) {
        // Asking for a full render here serves to show the new minimap: when the view is already
        // rendered, the next tick presents the stored image again with the current overlay. An
        // interval of 0 turns these intermediate updates off.
        v.fullRenderRequested = 1;
        v.presentTick = now;
      }
      return 1;
    }
    case kStepDone:
      v.minimapRenderPending = 0;
      TakeMinimapWork();
      if (v.minimapEnabled) v.fullRenderRequested = 1;
      return 1;
    // Missing render objects end here without an error report, and minimapRenderPending stays set
    // for a later tick.
    default:
      return 0;
  }
}

}  // namespace
}  // namespace vz

extern "C" int32_t ViewerTick(uint32_t budgetMs) {
  return vz::RunFramed(static_cast<int32_t>(0), [budgetMs]() -> int32_t {
    if (g_viewer.viewMode != ViewModeDocument) return 0;
    if (!g_viewer.page || !g_viewer.document) return 0;
    // Budget and start time must be stored before any step runs, since the pause handler reads
    // both.
    g_viewer.tickBudget = budgetMs;
    g_viewer.tickStart = vz::Now();
    return vz::TickDocument();
  });
}

extern "C" int32_t ViewerGetScreenImage(const ViewerRect* dirty, const uint16_t** pixels,
                                        int32_t* width, int32_t* height, int32_t allowPreview) {
  return vz::RunFramed(static_cast<int32_t>(0), [&]() -> int32_t {
    g_viewer.dirtyRect = vz::IntRect();
    if (dirty) {
      g_viewer.dirtyRect.left = dirty->left;
      g_viewer.dirtyRect.top = dirty->top;
      g_viewer.dirtyRect.right = dirty->right;
      g_viewer.dirtyRect.bottom = dirty->bottom;
    }
    // The request is recorded before the preview is considered, so the ticks render the view even
    // when this call returns 0.
    g_viewer.fullRenderRequested = 1;
    const uint32_t now = vz::Now();
    g_viewer.renderStart = now;
    // Starting the interval now holds back the first partial presentation until a full interval
    // has passed.
    g_viewer.presentTick = now;
    if (!g_viewer.screenImage || !allowPreview) return 0;
    vz::ReleaseRenderGroup(vz::ReleaseGroup::PresentedImage);
    g_viewer.presentedImage = g_viewer.screenImage->Clone();
    vz::Rgb565Bitmap* image = g_viewer.presentedImage;
    if (!image) return 0;
    vz::PaintPageGap(image);
    vz::DrawMinimapOverlay(image);
    if (pixels) *pixels = reinterpret_cast<const uint16_t*>(image->GetPixels());
    if (width) *width = image->GetWidth();
    if (height) *height = image->GetHeight();
    return 1;
  });
}
