#ifndef VZ_VIEWER_VIEWER_STATE_H
#define VZ_VIEWER_VIEWER_STATE_H

// The viewer core keeps everything in one static record. Settings start at
// their defaults; every run-time field starts zero or null.

#include <cstdint>

#include "engine/core/base/memory.h"
#include "engine/core/geometry/rect.h"
#include "viewer/viewer.h"

namespace vz {

class Bitmap;
class BitmapDevice;
class BookmarkTree;
class ContentParser;
class Document;
class DocumentParser;
class HostFileAccess;
class HostFontProvider;
class ModuleManager;
class Page;
class ProgressiveRenderer;
class RenderContext;
class Rgb565Bitmap;

// Intermediate screen images that a step may leave behind (scrolling, quick
// preview, overlay, render completion); release group 10 frees them.
constexpr int kScratchImageCount = 8;

constexpr int32_t kDefaultDpi = 72;
constexpr int32_t kDefaultZoomPercent = 100;
constexpr int32_t kDefaultProgressiveShowInterval = 300;

struct ViewerState {
  // Settings.
  int32_t quickDrawEnabled = 1;
  int32_t dpiX = kDefaultDpi;
  int32_t dpiY = kDefaultDpi;
  int32_t zoomPercent = kDefaultZoomPercent;
  int32_t minimapRenderPending = 1;
  int32_t minimapVisibleNow = 1;
  int32_t minimapEnabled = 1;
  int32_t minimapWidth = 100;
  int32_t minimapHeight = 100;
  int32_t progressiveShowInterval = kDefaultProgressiveShowInterval;
  int32_t slowRenderThreshold = 500;
  int32_t viewMode = ViewModeDocument;
  int32_t minimapPointerOutside = 1;
  uint16_t gapColor565 = 0x9CB3;           // the view outside the page
  uint32_t minimapBackground = 0xFF245DDB;  // ARGB, around the thumbnail

  // Frame and host.
  int32_t frameDepth = 0;  // entry frames under way; out-of-memory unwinds only when > 0
  const HostServices* hostServices = nullptr;
  SystemAllocator hostAllocator = {};
  MemoryManager* memoryManager = nullptr;
  ModuleManager* moduleManager = nullptr;
  HostFileAccess* fileAccess = nullptr;
  HostFontProvider* fontProvider = nullptr;

  // Document.
  DocumentParser* parser = nullptr;
  Document* document = nullptr;
  int32_t pageCount = 0;
  BookmarkTree* bookmarkTree = nullptr;  // one word holding the document, from New

  // Page.
  Page* page = nullptr;
  ContentParser* contentParser = nullptr;
  int32_t pageIndex = 0;
  int32_t pageWidthPt = 0;
  int32_t pageHeightPt = 0;

  // Geometry.
  int32_t zoomMode = ZoomModePercent;
  int32_t rotation = 0;  // quarter turns clockwise
  int32_t viewWidth = 0;
  int32_t viewHeight = 0;
  int32_t scrollX = 0;  // the page's offset in the view, always <= 0
  int32_t scrollY = 0;
  int32_t scrollMinX = 0;
  int32_t scrollMinY = 0;
  int32_t pageWidthPx = 0;  // rotated page size in pixels
  int32_t pageHeightPx = 0;
  int32_t placementShiftX = 0;
  int32_t placementShiftY = 0;
  int32_t minimapX = 0;  // top-left corner of the minimap box in the view
  int32_t minimapY = 0;
  int32_t thumbX = 0;  // the thumbnail inside the minimap box
  int32_t thumbY = 0;
  int32_t thumbWidth = 0;
  int32_t thumbHeight = 0;
  int32_t minimapDragging = 0;  // the pen went down on the thumbnail

  // Render objects.
  RenderContext* mainContext = nullptr;
  ProgressiveRenderer* mainRenderer = nullptr;
  Bitmap* mainBitmap = nullptr;  // Rgb32, view size
  BitmapDevice* mainDevice = nullptr;  // over mainBitmap
  RenderContext* minimapContext = nullptr;
  ProgressiveRenderer* minimapRenderer = nullptr;
  Bitmap* minimapBitmap = nullptr;  // Argb, minimap size
  BitmapDevice* minimapDevice = nullptr;
  Bitmap* minimapWorkBitmap = nullptr;
  BitmapDevice* minimapWorkDevice = nullptr;

  // Screen images.
  Rgb565Bitmap* screenImage = nullptr;
  Rgb565Bitmap* thumbnail = nullptr;
  Rgb565Bitmap* renderedImage = nullptr;
  IntRect renderedRect;  // page pixels covered by renderedImage
  Bitmap* renderedBitmap = nullptr;  // Rgb32 collector of an unfinished band render
  IntRect rowBand;
  IntRect columnBand;
  Rgb565Bitmap* presentedImage = nullptr;
  Rgb565Bitmap* overlayThumbnail = nullptr;
  Rgb565Bitmap* scratchImages[kScratchImageCount] = {};

  // Time slicing.
  int32_t fullRenderRequested = 0;
  int32_t showPartial = 0;
  uint32_t tickBudget = 0;
  uint32_t tickStart = 0;
  IntRect mainClip;  // view pixels the main render draws
  uint32_t presentTick = 0;
  uint32_t renderStart = 0;
  int32_t lastRenderDuration = 0;
  IntRect dirtyRect;
};

extern ViewerState g_viewer;

}  // namespace vz

#endif
