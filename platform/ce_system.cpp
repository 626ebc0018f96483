/*
 * Translates handheld system calls into desktop ones, adjusting arguments before the call or
 * results after it. The module path functions share one suffix trimmer, and the priority functions
 * share one table. The gx.dll probe and the raw frame-buffer escape both depend on the installed
 * test frame buffer: with one, CeLoadGxLibrary returns a marker handle that CeGetProcAddressW
 * recognises, and CeExtEscape describes the buffer's layout.
 */
#include "platform/ce_system.h"

#include "platform/test_seam.h"
#include "platform/utf16.h"

namespace vz {
namespace {

// The handheld's priorities 0-7 and the desktop's values they stand for.
const int kDesktopPriority[8] = {
    THREAD_PRIORITY_TIME_CRITICAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_ABOVE_NORMAL,
    THREAD_PRIORITY_NORMAL,        THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_LOWEST,
    THREAD_PRIORITY_LOWEST,        THREAD_PRIORITY_IDLE};

// Drops the ".so" of a winelib image ("Z:\...\vizezo.exe.so"), so that a
// program started in either way has one path.
DWORD TrimWinelibSuffix(wchar_t* path, DWORD length) {
  // Setting bit 0x20 makes the letter test ignore case. "a.exe.so" has length 8 and becomes
  // "a.exe" with length 5.
  if (length > 3 && path[length - 3] == L'.' && (path[length - 2] | 0x20) == L's' &&
      (path[length - 1] | 0x20) == L'o') {
    length -= 3;
    path[length] = 0;
  }
  return length;
}

// A marker, not a loaded module; it is compared in CeGetProcAddressW before GetProcAddress could
// receive it.
HMODULE g_fakeGxModule = reinterpret_cast<HMODULE>(static_cast<UINT_PTR>(0x6780000));

}  // namespace

BOOL CeShowWindow(HWND window, int command) {
  if (command == kCeShowMaximized || command == kCeMaximize) {
    const bool child = (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0;
    // SW_SHOWMAXIMIZED would stretch a child over its parent's client area.
    command = child ? SW_SHOW : SW_SHOWMAXIMIZED;
  }
  return ShowWindow(window, command);
}

int CeGetThreadPriority(HANDLE thread) {
  const int desktop = GetThreadPriority(thread);
  // Searches from idle upwards for the first entry at least as high as the desktop value. Normal
  // gives 3; lowest gives 6, so a thread set to 5 reads back as 6.
  for (int ce = 7; ce >= 0; --ce)
    if (kDesktopPriority[ce] >= desktop) return ce;
  return 0;
}

BOOL CeSetThreadPriority(HANDLE thread, int cePriority) {
  if (cePriority < 0 || cePriority > 7) return FALSE;
  return SetThreadPriority(thread, kDesktopPriority[cePriority]);
}

FARPROC CeGetProcAddressW(HMODULE module, const wchar_t* name) {
  if (!module || !name) return nullptr;
  char narrow[256];
  size_t i = 0;
  for (; name[i]; ++i) {
    // Keeps one byte for the terminator, so names of up to 255 characters fit.
    if (i + 1 >= sizeof(narrow) || name[i] > 0x7E) return nullptr;  // export names are ASCII
    narrow[i] = static_cast<char>(name[i]);
  }
  narrow[i] = 0;
  // Whatever the name, the marker yields the same address, so the result tells only that the
  // lookup succeeded.
  if (module == g_fakeGxModule) return reinterpret_cast<FARPROC>(&CeIsPocketPC);
  return GetProcAddress(module, narrow);
}

DWORD CeGetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD capacity) {
  if (!buffer || capacity == 0) return 0;
  const DWORD length = GetModuleFileNameW(module, buffer, capacity);
  // A truncated path returns the full capacity as its length. The test precedes trimming, so the
  // buffer must hold the suffix too.
  if (length == 0 || length >= capacity) {
    buffer[0] = 0;
    return 0;
  }
  return TrimWinelibSuffix(buffer, length);
}

BOOL CeGetProcessModulePath(DWORD processId, wchar_t* buffer, DWORD capacity) {
  if (!buffer || capacity == 0) return FALSE;
  buffer[0] = 0;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return FALSE;
  DWORD length = capacity;
  const BOOL ok = QueryFullProcessImageNameW(process, 0, buffer, &length);
  CloseHandle(process);
  if (!ok || length == 0 || length >= capacity) {
    buffer[0] = 0;
    return FALSE;
  }
  TrimWinelibSuffix(buffer, length);
  return TRUE;
}

BOOL CeSetForegroundWindow(HWND windowWithFlag) {
  // The flag bit must be cleared first, or IsWindow would be given a different handle value.
  HWND window = reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(windowWithFlag) & ~static_cast<UINT_PTR>(1));
  if (!IsWindow(window)) return FALSE;
  // The flag asks for the owned windows too; the desktop raises them with it.
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  return SetForegroundWindow(window);
}

HMODULE CeLoadGxLibrary() {
  if (GetTestFrameBuffer()) return g_fakeGxModule;
  return LoadLibraryW(L"gx.dll");
}

int CeExtEscape(HDC dc, int escape, int inSize, const char* in, int outSize, char* out) {
  if (escape != kGetRawFrameBuffer) return ExtEscape(dc, escape, inSize, in, outSize, out);
  const TestFrameBuffer* buffer = GetTestFrameBuffer();
  // A caller's buffer smaller than the record gets 0 and is left unwritten.
  if (!buffer || !out || outSize < static_cast<int>(sizeof(RawFrameBufferInfo))) return 0;
  RawFrameBufferInfo* info = reinterpret_cast<RawFrameBufferInfo*>(out);
  info->wFormat = static_cast<WORD>(buffer->format);
  info->wBPP = static_cast<WORD>(buffer->bitsPerPixel);
  info->pFramePointer = buffer->pixels;
  info->cxStride = buffer->xStride;
  info->cyStride = buffer->yStride;
  info->cxPixels = buffer->width;
  info->cyPixels = buffer->height;
  return 1;
}

bool CeIsPocketPC() { return true; }

}  // namespace vz
