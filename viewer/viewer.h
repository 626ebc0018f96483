#ifndef VZ_VIEWER_VIEWER_H
#define VZ_VIEWER_VIEWER_H

/*
 * The viewer core's C interface. A host (the handheld shell, a tool, a test)
 * includes this header only, fills a HostServices table and links the viewer
 * library; no engine header is needed.
 *
 * Everything runs on the host's one thread. The core reaches the platform only
 * through the HostServices callbacks, which it calls from inside its entry
 * points.
 *
 * Out of memory: the entry points marked "framed" run inside an entry frame.
 * When an allocation beneath one fails, the work in progress is abandoned, the
 * document is closed, reportError(ViewerErrorOutOfMemory) is called once and
 * the entry point returns its failure value. The other entry points, and engine
 * functions called by the host directly, simply see the failed allocation.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A rectangle in pixels, y down (also the order of a glyph box: left, top,
   right, bottom, y up, in 1/1000 of the text size). */
typedef struct ViewerRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
} ViewerRect;

typedef struct ViewerPoint {
  int32_t x;
  int32_t y;
} ViewerPoint;

/* Codes of HostServices.reportError. */
enum ViewerError {
  ViewerErrorOutOfMemory = 0,  /* an allocation failed; the document is already closed */
  ViewerErrorRenderFailed = 2, /* the main or minimap render failed */
  ViewerErrorParseFailed = 3   /* the page content failed to parse, or there is no page */
};

/* Results of ViewerOpenDocument. */
enum ViewerOpenResult {
  ViewerOpenOk = 0,
  ViewerOpenDamaged = 2,             /* not a PDF file, or damaged beyond repair */
  ViewerOpenPasswordRefused = 3,     /* neither the user nor the owner password */
  ViewerOpenUnsupportedSecurity = 4, /* an encryption the engine cannot decrypt */
  ViewerOpenOutOfMemory = -1         /* the out-of-memory road has run */
};

/* Values of ViewerSetViewMode. Only in ViewModeDocument does ViewerTick work. */
enum ViewerViewMode {
  ViewModeHistory = 0,
  ViewModeDocument = 1
};

/* Values of ViewerGetZoomMode. */
enum ViewerZoomMode {
  ZoomModePercent = 0,
  ZoomModeFitPage = 1,
  ZoomModeFitWidth = 2,
  ZoomModeFitHeight = 3
};

/*
 * The host's callbacks, in this order, then the user data. Every callback
 * receives the user data as its first argument. The table must stay valid from
 * ViewerInit to ViewerShutdown.
 */
typedef struct HostServices {
  /* 0-2: memory. A null result for a size other than 0 means exhausted. realloc
     keeps the contents up to the smaller size and allocates for a null block.
     Blocks are aligned to 8 bytes, as malloc's are: the engine keeps 64-bit
     values and pixels in them. */
  void* (*alloc)(void* user, size_t size);
  void* (*realloc)(void* user, void* block, size_t size);
  void (*free)(void* user, void* block);

  /* 3: reads from the current position of the open document file and stores the
     number of bytes read in *bytesRead (preset to 0 by the core, which uses only
     that value). */
  int32_t (*readFile)(void* user, void* buffer, uint32_t size, int32_t* bytesRead);
  /* 4: origin 0 start, 1 current, 2 end; returns the new position, so seeking
     to 0 from the end gives the file size. */
  int32_t (*seekFile)(void* user, int32_t offset, int32_t origin);
  /* 5: a free-running millisecond counter; differences are taken unsigned. */
  uint32_t (*tickCount)(void* user);
  /* 6: an RGB565 image (red in bits 11-15) of height rows of stride bytes. The
     host copies what it needs before returning; the core may free or reuse the
     pixels afterwards. */
  void (*presentBitmap)(void* user, const ViewerRect* dirty, const uint16_t* pixels,
                        int32_t stride, int32_t width, int32_t height);
  /* 7: a ViewerError code. It may call ViewerShutdown and ViewerInit, or
     ViewerCloseDocument, from inside the call. */
  void (*reportError)(void* user, int32_t code);

  /* 8: the box {left, top, right, bottom} of a glyph of a font without a font
     program, y up, in 1/1000 of the text size. */
  ViewerRect (*glyphBox)(void* user, uint32_t glyph, uint32_t charCode);
  /* 9: an 8-bit coverage mask of size x size bytes (row pitch = size) for the
     character, allocated with ViewerAlloc; the engine owns it from then on. The
     mask may stay null (no glyph). left and top place the mask's top-left corner
     relative to the glyph origin in device pixels (top upward from the
     baseline). The result is ignored. */
  int32_t (*renderGlyph)(void* user, uint32_t character, int32_t* left, int32_t* top,
                         uint8_t** mask, int32_t size);

  /* 10-15: filled by the host for its own use; the core never calls them, but
     they keep their places because the shell fills the table in this layout.
     Paths and texts are zero-terminated UTF-16. */
  int32_t (*fileSizeByPath)(void* user, const uint16_t* path);
  int32_t (*readFileByPath)(void* user, const uint16_t* path, void* buffer, int32_t size);
  int32_t (*deleteFileByPath)(void* user, const uint16_t* path);
  int32_t (*writeFileByPath)(void* user, const uint16_t* path, const void* data, int32_t size);
  int32_t (*createDirectory)(void* user, const uint16_t* path);
  /* bitmap: a 32-bit engine bitmap; 0 when none is given. */
  int32_t (*drawTextOnBitmap)(void* user, const uint16_t* text, void* bitmap, int32_t x,
                              int32_t y, int32_t fontHeight);

  /* Opaque; passed back unchanged. */
  void* userData;
} HostServices;

/* ---- Start-up and shutdown (no frame) ---- */

/* Installs the engine's memory manager over the host's allocator, creates the
   engine's modules and the host's glyph source. A second ViewerInit without
   ViewerShutdown shuts the first one down first. */
void ViewerInit(const HostServices* services);
/* Closes the document and releases the core's objects; the engine's default
   allocator is current again. Settings survive. */
void ViewerShutdown(void);
/* Screen resolution; ignored unless both values are positive. */
void ViewerSetDpi(int32_t x, int32_t y);

/* ---- Documents and pages ---- */

/* Framed. Opens the host's open file; a ViewerOpenResult. password may be
   null. */
int32_t ViewerOpenDocument(const char* password, int32_t length);
/* No frame. Releases the document and page; harmless without one. */
void ViewerCloseDocument(void);
/* Framed. An index out of range shows page 0. */
void ViewerGotoPage(int32_t index);

/* ---- Time-sliced work ---- */

/* Framed, failure 0. One slice of parse or render work of at most about
   budgetMs; 1 when the host should repaint, else 0. */
int32_t ViewerTick(uint32_t budgetMs);
/* Framed, failure 0. Requests a full render; with allowPreview set and an image
   at hand, gives that image (RGB565, row stride ((width * 16 + 31) / 32) * 4
   bytes) and returns 1. The pixels stay valid until the core next replaces
   them. dirty may be null. */
int32_t ViewerGetScreenImage(const ViewerRect* dirty, const uint16_t** pixels, int32_t* width,
                             int32_t* height, int32_t allowPreview);

/* ---- Geometry (framed) ---- */

void ViewerSetViewSize(int32_t width, int32_t height);
void ViewerScrollTo(int32_t x, int32_t y);
void ViewerSetZoomPercent(int32_t percent);
void ViewerFitPage(void);
void ViewerFitWidth(void);
void ViewerFitHeight(void);
/* Quarter turns clockwise, 0-3. */
void ViewerSetRotation(int32_t quarterTurns);

/* ---- Pen on the minimap (framed, failure 0) ---- */

/* 2 when the minimap took the pen, else 0. */
int32_t ViewerPenDown(int32_t x, int32_t y);
int32_t ViewerPenMove(int32_t x, int32_t y);
void ViewerPenUp(void);

/* ---- Memory for the host's glyph masks ---- */

/* Memory the engine may free, for renderGlyph. Returns null when memory is
   exhausted (check it); the failure then takes the out-of-memory road of the
   entry point under way once the callback returns. */
void* ViewerAlloc(size_t size);

/* ---- Getters and setters (no frame, no allocation) ---- */

ViewerPoint ViewerGetScrollPos(void);
int32_t ViewerGetRotation(void);
int32_t ViewerGetZoomPercent(void);
int32_t ViewerGetZoomMode(void);
int32_t ViewerGetPageCount(void);
int32_t ViewerGetCurrentPage(void);
/* The engine's Document of the open document (vz::Document*), or null. */
void* ViewerGetDocument(void);
/* The bookmark tree of the open document (vz::BookmarkTree*), or null. */
void* ViewerGetBookmarkTree(void);
/* Shows or hides the minimap overlay. */
void ViewerSetMinimapShown(int32_t shown);
int32_t ViewerIsMinimapShown(void);
/* The quick scaled preview that stands in for the page until it is rendered. */
void ViewerSetQuickDraw(int32_t enabled);
void ViewerSetViewMode(int32_t mode);
/* Partial presentations of a long render; the host clears it while the pen
   drags the page. */
void ViewerSetShowPartial(int32_t enabled);
/* 0 when the last completed render was quick enough to need no preview, else 1. */
int32_t ViewerNeedsPreview(void);

#ifdef __cplusplus
}
#endif

#endif
