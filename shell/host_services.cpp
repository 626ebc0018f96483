/*
 * Supplies the functions through which the viewer core reaches memory, files, the screen and GDI
 * text. FillHostServices puts them in the table together with the global document file, which
 * comes back as the user argument of the read and seek callbacks. Finished images go the other
 * way: PresentBitmap copies them into the global image for the view to paint. InitViewerServices
 * starts the core with this table, and ReportError runs it again to restart the core after the
 * first memory failure.
 */
#include "shell/host_services.h"

#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include <new>

#include "platform/afx_file.h"
#include "platform/afx_gdi.h"
#include "platform/afx_app.h"
#include "platform/test_seam.h"
#include "platform/utf16.h"
#include "shell/app.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/page/cmap_packs.h"
#include "shell/globals.h"

namespace {

// The face the shell draws glyphs of fonts without a font program with.
const wchar_t kGlyphFace[] = L"\u5b8b\u4f53";

// These three share the C heap, so a block from Alloc or Realloc may go to either Realloc or Free.
void* Alloc(void*, size_t size) { return malloc(size); }
void* Realloc(void*, void* block, size_t size) { return realloc(block, size); }
void Free(void*, void* block) { free(block); }

// The cast holds because FillHostServices stores the address of g_documentFile, a CFile, as the
// user data.
CFile* FileOf(void* user) { return static_cast<CFile*>(user); }

// The byte count is both returned and stored; bytesRead may be null, and it is not written when no
// file is open.
int32_t ReadDocument(void* user, void* buffer, uint32_t size, int32_t* bytesRead) {
  if (!g_documentFileOpen) return 0;
  // A read that fails (a card taken out) reads nothing.
  const UINT got = FileOf(user)->Read(buffer, size);
  if (bytesRead) *bytesRead = static_cast<int32_t>(got);
  return static_cast<int32_t>(got);
}

// Origins 0, 1 and 2 are the start, the current position and the end, as in CFile::Seek. The low
// 32 bits of the new position are returned.
int32_t SeekDocument(void* user, int32_t offset, int32_t origin) {
  if (!g_documentFileOpen || origin < 0 || origin > 2) return 0;
  const ULONGLONG position = FileOf(user)->Seek(static_cast<LONGLONG>(offset), static_cast<UINT>(origin));
  return static_cast<int32_t>(static_cast<uint32_t>(position & 0xFFFFFFFFu));
}

uint32_t TickCount(void*) { return vz::AfxTickCount(); }

// Takes a copy, so the core may reuse its pixels after the call. The old image is released first,
// which keeps two copies from being held at once.
void PresentBitmap(void*, const ViewerRect* dirty, const uint16_t* pixels, int32_t stride, int32_t width,
                   int32_t height) {
  if (stride < 1 || width < 1 || height < 1 || !pixels) return;
  EmptyPresentedImage();
  // The stride counts bytes, not pixels: 480 bytes by 320 rows need 153600 bytes.
  const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
  uint8_t* copy = new (std::nothrow) uint8_t[bytes];
  // Without memory for the copy no image is kept.
  if (!copy) return;
  memcpy(copy, pixels, bytes);
  g_presentedImage.pixels = copy;
  if (dirty) {
    g_presentedImage.left = dirty->left;
    g_presentedImage.top = dirty->top;
    g_presentedImage.right = dirty->right;
    g_presentedImage.bottom = dirty->bottom;
  }
  g_presentedImage.width = width;
  g_presentedImage.height = height;
  g_presentedImage.stride = stride;
  // Set last, when the pixels and sizes belong together.
  g_presentedImage.ready = 1;
}

// The retry counter starts at 1, so the first memory failure with a file open restarts the core
// and lowers it to 0, and the file stays open. The next one closes the file and tells the user.
// Render and parse failures close the document at once, and other codes are ignored.
void ReportError(void*, int32_t code) {
  if (code == ViewerErrorOutOfMemory) {
    if (g_documentFileOpen && g_memoryRetriesLeft > 0) {
      // The first time with a file open: restart the viewer silently.
      ViewerShutdown();
      // Shutting down ends the core's state, so the callbacks, CMap packs and resolution have to
      // be set up again.
      InitViewerServices(&theApp.m_hostServices);
      --g_memoryRetriesLeft;
      return;
    }
    CloseDocumentFile();
    AfxMessageBox(L"File too big to open!", MB_OK, 0);
    return;
  }
  if (code == ViewerErrorRenderFailed || code == ViewerErrorParseFailed) {
    if (g_documentFileOpen) {
      ViewerCloseDocument();
      CloseDocumentFile();
    }
    AfxMessageBox(L"File can't open!", MB_OK, 0);
  }
}

// The arguments are ignored: whatever the glyph, the box is the same, and its span from -220 to
// 780 is 1000 units.
ViewerRect GlyphBox(void*, uint32_t, uint32_t) { return ViewerRect{0, -220, 1000, 780}; }

// A memory device context over a top-down DIB section of the given size and
// depth, compatible with the screen; false (nothing to free) when either
// cannot be made.
bool CreateDibContext(int width, int height, WORD bitCount, HDC* dc, HBITMAP* dib, void** bits) {
  // The screen context serves only as the model for the memory context and is released at once,
  // before any return.
  HDC screen = GetDC(nullptr);
  *dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (!*dc) return false;
  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = width;
  bmi.bmiHeader.biHeight = -height;  // top-down
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = bitCount;
  bmi.bmiHeader.biCompression = BI_RGB;
  *bits = nullptr;
  *dib = CreateDIBSection(*dc, &bmi, DIB_RGB_COLORS, bits, nullptr, 0);
  // On failure whatever was made is freed here, so callers clean up only after true.
  if (!*dib || !*bits) {
    if (*dib) DeleteObject(*dib);
    DeleteDC(*dc);
    return false;
  }
  return true;
}

// Draws one character in white on black and turns it into a mask of size by size bytes, 255 where
// ink fell and 0 elsewhere. The mask comes from ViewerAlloc and is handed over through the mask
// argument, not freed here. A result of 0 means that nothing was drawn and no output was written.
int32_t RenderGlyph(void*, uint32_t character, int32_t* left, int32_t* top, uint8_t** mask, int32_t size) {
  if (character == 32) return 0;
  // The upper limit keeps the int arithmetic below in range: at 4096 a row takes 12288 bytes and
  // the whole bitmap 50331648.
  if (size < 1 || size > 4096) return 0;
  const wchar_t text = static_cast<wchar_t>(character & 0xFFFF);
  HDC dc;
  HBITMAP dib;
  void* bits;
  if (!CreateDibContext(size, size, 24, &dc, &dib, &bits)) return 0;
  HGDIOBJ oldBitmap = SelectObject(dc, dib);
  const RECT square = {0, 0, size, size};
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(dc, &square, black);
  DeleteObject(black);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  CFont font;
  font.CreateFont(size, 0, 0, 0, 700, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, 0x20, kGlyphFace);
  HGDIOBJ oldFont = SelectObject(dc, font.m_hObject);
  // With this alignment the y passed to ExtTextOutW is the baseline. A size of 20 puts the origin
  // at left 2 and top 16, leaving a fifth of the square for descenders.
  SetTextAlign(dc, TA_BASELINE);
  *left = static_cast<int32_t>(size * 0.1);
  *top = static_cast<int32_t>(size * 0.8);
  ExtTextOutW(dc, *left, *top, ETO_CLIPPED, &square, &text, 1, nullptr);
  // GDI may batch its drawing, so it must be flushed before the bits are read directly.
  GdiFlush();
  uint8_t* coverage = static_cast<uint8_t*>(ViewerAlloc(static_cast<size_t>(size) * size));
  if (coverage) {
    memset(coverage, 0, static_cast<size_t>(size) * size);
    // DIB rows are padded to four bytes: a size of 5 needs 15 bytes of pixels but has a pitch of
    // 16.
    const int pitch = ((size * 24 + 31) / 32) * 4;
    const uint8_t* rows = static_cast<const uint8_t*>(bits);
    // Tests the middle byte of each three-byte pixel, which is enough for white on black. Any
    // nonzero value becomes full coverage, so smoothed edges turn solid.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (rows[y * pitch + x * 3 + 1] != 0) coverage[y * size + x] = 255;
    *mask = coverage;
  }
  // A bitmap cannot be deleted while it is selected into a context, so the old objects go back
  // first.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(dib);
  DeleteDC(dc);
  return 1;
}

// Relies on wchar_t being 16 bits wide, as on Windows; the path must end in a zero unit.
const wchar_t* PathOf(const uint16_t* path) { return reinterpret_cast<const wchar_t*>(path); }

// Gives 0 for a file that cannot be opened as well as for an empty one.
int32_t FileSizeByPath(void*, const uint16_t* path) {
  CFile file;
  if (!file.Open(PathOf(path), CFile::modeRead)) return 0;
  const int32_t size = static_cast<int32_t>(static_cast<uint32_t>(file.GetLength() & 0xFFFFFFFFu));
  file.Close();
  return size;
}

// All or nothing: the size must equal the file's length, as FileSizeByPath reports it. Asking for
// 80 bytes of a 100-byte file returns 0 without reading.
int32_t ReadFileByPath(void*, const uint16_t* path, void* buffer, int32_t size) {
  CFile file;
  if (!file.Open(PathOf(path), CFile::modeRead)) return 0;
  const bool whole = size >= 0 && file.GetLength() == static_cast<ULONGLONG>(size) &&
                     file.Read(buffer, static_cast<UINT>(size)) == static_cast<UINT>(size);
  file.Close();
  return whole ? 1 : 0;
}

int32_t DeleteFileByPath(void*, const uint16_t* path) { return DeleteFileW(PathOf(path)) ? 1 : 0; }

// An existing file is truncated by modeCreate, so a size of 0 leaves an empty file and still
// returns 1.
int32_t WriteFileByPath(void*, const uint16_t* path, const void* data, int32_t size) {
  CFile file;
  if (!file.Open(PathOf(path), CFile::modeCreate | CFile::modeReadWrite)) return 0;
  if (size > 0) file.Write(data, static_cast<UINT>(size));
  file.Close();
  return 1;
}

int32_t CreateDirectoryByPath(void*, const uint16_t* path) { return CreateDirectoryW(PathOf(path), nullptr) ? 1 : 0; }

// Draws the text in black over a copy of the 32-bit bitmap's pixels and copies
// them back; 0 without a bitmap or for another depth.
int32_t DrawTextOnBitmap(void*, const uint16_t* text, void* engineBitmap, int32_t x, int32_t y, int32_t fontHeight) {
  vz::Bitmap* bitmap = static_cast<vz::Bitmap*>(engineBitmap);
  if (!bitmap || bitmap->GetBPP() != 32 || !bitmap->GetBuffer()) return 0;
  const int width = bitmap->GetWidth();
  const int height = bitmap->GetHeight();
  // A bitmap without area has nothing to draw on and counts as done.
  if (width <= 0 || height <= 0) return 1;
  HDC dc;
  HBITMAP dib;
  void* bits;
  if (!CreateDibContext(width, height, 32, &dc, &dib, &bits)) return 1;
  // Rows of 32-bit pixels need no padding, so the DIB's rows lie exactly this far apart. The
  // bitmap's own row spacing may differ, which is why both copies go through GetScanline.
  const size_t row = static_cast<size_t>(width) * 4;
  uint8_t* pixels = static_cast<uint8_t*>(bits);
  for (int r = 0; r < height; ++r) memcpy(pixels + r * row, bitmap->GetScanline(r), row);
  HGDIOBJ oldBitmap = SelectObject(dc, dib);
  CFont font;
  font.CreateFont(fontHeight, 0, 0, 0, 400, FALSE, FALSE, FALSE, 1, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, 0x20, kGlyphFace);
  HGDIOBJ oldFont = SelectObject(dc, font.m_hObject);
  // Keeps the copied pixels visible between the strokes instead of filling a background box.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  const RECT all = {0, 0, width, height};
  const wchar_t* wide = reinterpret_cast<const wchar_t*>(text);
  ExtTextOutW(dc, x, y, ETO_CLIPPED, &all, wide, static_cast<UINT>(vz::Utf16Length(wide)), nullptr);
  GdiFlush();
  for (int r = 0; r < height; ++r) memcpy(bitmap->GetScanline(r), pixels + r * row, row);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(dib);
  DeleteDC(dc);
  return 1;
}

}  // namespace

// The user data is the address of a global, so it stays valid while files are opened and closed
// through it.
void FillHostServices(HostServices* services) {
  services->alloc = &Alloc;
  services->realloc = &Realloc;
  services->free = &Free;
  services->readFile = &ReadDocument;
  services->seekFile = &SeekDocument;
  services->tickCount = &TickCount;
  services->presentBitmap = &PresentBitmap;
  services->reportError = &ReportError;
  services->glyphBox = &GlyphBox;
  services->renderGlyph = &RenderGlyph;
  services->fileSizeByPath = &FileSizeByPath;
  services->readFileByPath = &ReadFileByPath;
  services->deleteFileByPath = &DeleteFileByPath;
  services->writeFileByPath = &WriteFileByPath;
  services->createDirectory = &CreateDirectoryByPath;
  services->drawTextOnBitmap = &DrawTextOnBitmap;
  services->userData = &g_documentFile;
}

// The table must be filled before ViewerInit receives it.
void InitViewerServices(HostServices* services) {
  FillHostServices(services);
  ViewerInit(services);
  // The predefined CJK CMaps and the CID-to-Unicode tables of their collections.
  vz::RegisterGB1CMapPack();
  vz::RegisterCNS1CMapPack();
  vz::RegisterJapan1CMapPack();
  vz::RegisterKorea1CMapPack();
  HDC display = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  int x = 0;
  int y = 0;
  // Without a display context the core is given a resolution of 0 by 0.
  if (display) {
    x = GetDeviceCaps(display, LOGPIXELSX);
    y = GetDeviceCaps(display, LOGPIXELSY);
    DeleteDC(display);
  }
  ViewerSetDpi(x, y);
}
