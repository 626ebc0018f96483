/*
 * Routes ticks, timers, message boxes and dialogs either to the system or to replacements set by a
 * test, and renders a window to a PNG file. The replacements sit in one Seams object reached
 * through State(), and the Afx functions and ShowMessageBox consult it on every call. Recorded
 * timers never fire by themselves: FireManualTimers sends their messages. A capture paints the
 * window tree into a memory bitmap with PaintInto, then WritePng encodes its rows with zlib. The
 * shared state has no lock.
 */
#include "platform/test_seam.h"

#include <stdint.h>
#include <stdio.h>
#include <zlib.h>

#include <vector>

namespace vz {
namespace {

// A timer is identified by window and id together; its interval and callback are not kept, since
// firing is up to the test.
struct ManualTimer {
  HWND window;
  UINT_PTR id;
};

struct Seams {
  TickSource tickSource;
  bool manualTimers = false;
  std::vector<ManualTimer> timers;
  MessageBoxHook messageBox;
  DialogHook dialog;
  FileDialogHook fileDialog;
  const TestFrameBuffer* frameBuffer = nullptr;
};

Seams& State() {
  static Seams* seams = new Seams();  // outlives every static destructor that may ask
  return *seams;
}

// PNG stores its integers most significant byte first: 300 is written as 00 00 01 2C.
void PutBigEndian(std::vector<unsigned char>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// The length field counts the data alone, while the checksum covers the type and the data. That is
// why start is taken after the length is written.
void PutChunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data, size_t size) {
  PutBigEndian(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  PutBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// An 8-bit RGB PNG of the rows (stored blue, green, red).
bool WritePng(const char* path, int width, int height, const unsigned char* bgr, int stride) {
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<size_t>(width * 3 + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    // Stepping by stride skips the padding at the end of each bitmap row.
    const unsigned char* row = bgr + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      raw.push_back(row[x * 3 + 2]);
      raw.push_back(row[x * 3 + 1]);
      raw.push_back(row[x * 3]);
    }
  }
  // compressBound gives the worst case, so one compress2 call is enough. That call then replaces
  // packedSize with the real length, which is what the IDAT chunk must use instead of
  // packed.size().
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return false;
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  PutChunk(png, "IHDR", header.data(), header.size());
  PutChunk(png, "IDAT", packed.data(), packedSize);
  PutChunk(png, "IEND", nullptr, 0);
  FILE* file = fopen(path, "wb");
  if (!file) return false;
  const bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
  // fclose comes first in the test so that the file is closed even after a short write; it also
  // flushes, so its own failure means that data was lost.
  return fclose(file) == 0 && written;
}

// Paints a window (its frame too when asked) and then its visible children at
// their places, into dc whose origin is the top-level window's client corner.
// Each window paints only inside its own rectangle: a transparent toolbar
// erases through its parent, which must not reach the windows beside it.
void PaintInto(HDC dc, HWND window, HWND top, bool nonClient) {
  POINT topOrigin = {0, 0};
  ClientToScreen(top, &topOrigin);
  RECT area;
  if (nonClient) {
    GetWindowRect(window, &area);
  } else {
    GetClientRect(window, &area);
    // A client rectangle starts at 0, 0; mapping it to the screen makes it comparable with
    // topOrigin, as GetWindowRect's result already is.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
  }
  const int saved = SaveDC(dc);
  // The window's own 0, 0 must land on its place in the picture: a child at screen 130, 90 under a
  // client corner at 100, 50 gets origin 30, 40. The clip below is in logical coordinates, so it
  // has to follow this call.
  SetViewportOrgEx(dc, area.left - topOrigin.x, area.top - topOrigin.y, nullptr);
  IntersectClipRect(dc, 0, 0, area.right - area.left, area.bottom - area.top);
  if (nonClient) {
    SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT);
  } else {
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  }
  // Drops this window's origin and clip before the children are visited, as each child works out
  // its own from the screen position.
  RestoreDC(dc, saved);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) PaintInto(dc, child, top, true);
  }
}

}  // namespace

void SetTickSource(TickSource source) { State().tickSource = std::move(source); }

DWORD AfxTickCount() {
  const TickSource& source = State().tickSource;
  return source ? source() : GetTickCount();
}

// Switching in either direction forgets the recorded timers, so a test starts with an empty list.
void SetManualTimers(bool on) {
  State().manualTimers = on;
  State().timers.clear();
}

UINT_PTR AfxSetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  Seams& s = State();
  if (!s.manualTimers) return SetTimer(window, id, elapse, proc);
  // Arming the same window and id again adds no second entry, so one round sends it a single
  // WM_TIMER.
  if (!IsTimerArmed(window, id)) s.timers.push_back({window, id});
  return id;
}

BOOL AfxKillTimer(HWND window, UINT_PTR id) {
  Seams& s = State();
  if (!s.manualTimers) return KillTimer(window, id);
  for (size_t i = 0; i < s.timers.size(); ++i) {
    if (s.timers[i].window == window && s.timers[i].id == id) {
      s.timers.erase(s.timers.begin() + static_cast<long>(i));
      return TRUE;
    }
  }
  return FALSE;
}

bool IsTimerArmed(HWND window, UINT_PTR id) {
  for (const ManualTimer& t : State().timers)
    if (t.window == window && t.id == id) return true;
  return false;
}

int FireManualTimers() {
  // A handler may kill or arm timers: fire a copy of the list as it stands.
  const std::vector<ManualTimer> armed = State().timers;
  int fired = 0;
  for (const ManualTimer& t : armed) {
    // A handler earlier in this round may have killed this timer; it is then neither sent nor
    // counted. Timers armed during the round are not in the copy and wait for the next call.
    if (!IsTimerArmed(t.window, t.id)) continue;
    SendMessageW(t.window, WM_TIMER, t.id, 0);
    ++fired;
  }
  return fired;
}

void SetMessageBoxHook(MessageBoxHook hook) { State().messageBox = std::move(hook); }

int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  const MessageBoxHook& hook = State().messageBox;
  // The hook sees neither owner nor caption, and null text reaches it as an empty string.
  if (hook) return hook(text ? text : L"", type);
  return MessageBoxW(owner, text, caption, type);
}

void SetDialogHook(DialogHook hook) { State().dialog = std::move(hook); }
// Refers to the stored hook itself, which is empty when none is set; calling an empty
// std::function throws.
const DialogHook& GetDialogHook() { return State().dialog; }
void SetFileDialogHook(FileDialogHook hook) { State().fileDialog = std::move(hook); }
const FileDialogHook& GetFileDialogHook() { return State().fileDialog; }

// Only the pointer is kept, so the buffer must outlive its use here or be removed with null.
void SetTestFrameBuffer(const TestFrameBuffer* buffer) { State().frameBuffer = buffer; }
const TestFrameBuffer* GetTestFrameBuffer() { return State().frameBuffer; }

bool CaptureClientToPng(HWND window, const char* path) {
  RECT client;
  if (!IsWindow(window) || !GetClientRect(window, &client)) return false;
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = width;
  bmi.bmiHeader.biHeight = -height;  // top row first
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!dc || !bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    return false;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  PaintInto(dc, window, window, false);
  // GDI may batch drawing calls; they must be finished before the bitmap's memory is read
  // directly.
  GdiFlush();
  // DIB rows are padded to 4 bytes: width 5 needs 15 bytes and takes 16.
  const int stride = ((width * 24 + 31) / 32) * 4;
  const bool ok = WritePng(path, width, height, static_cast<unsigned char*>(bits), stride);
  // A bitmap cannot be deleted properly while selected into a context, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return ok;
}

}  // namespace vz
