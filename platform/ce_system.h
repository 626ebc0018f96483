#ifndef VZ_PLATFORM_CE_SYSTEM_H
#define VZ_PLATFORM_CE_SYSTEM_H

// Stand-ins for the handheld system's calls that the desktop lacks or reads
// differently: its ShowWindow commands and thread priorities, export lookup by
// a wide name, module paths of this and another process, bringing a window
// and its owned windows forward, the gx.dll probe and the raw frame-buffer
// display escape.

#include <windows.h>

namespace vz {

// The handheld's show commands 11 (show maximised) and 12 (maximise) mapped to
// the desktop's; a child window is shown in place, as the handheld does.
const int kCeShowMaximized = 11;
const int kCeMaximize = 12;
BOOL CeShowWindow(HWND window, int command);

// The handheld's priorities 0 (highest) to 7 (idle).
const int kCeThreadPriorityIdle = 7;
int CeGetThreadPriority(HANDLE thread);
BOOL CeSetThreadPriority(HANDLE thread, int cePriority);

// GetProcAddress with the export name given as UTF-16.
FARPROC CeGetProcAddressW(HMODULE module, const wchar_t* name);

// This program's path (module null) as GetModuleFileNameW gives it, without the
// ".so" that a winelib program's image carries; 0 when it does not fit.
DWORD CeGetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD capacity);
// The program path of another process, in the same form; FALSE when it cannot
// be read.
BOOL CeGetProcessModulePath(DWORD processId, wchar_t* buffer, DWORD capacity);

// SetForegroundWindow with the handheld's low bit (bring owned windows too).
BOOL CeSetForegroundWindow(HWND windowWithFlag);

// LoadLibraryW for gx.dll: found only while a test frame buffer is installed.
HMODULE CeLoadGxLibrary();
// The handheld display escape GETRAWFRAMEBUFFER.
const int kGetRawFrameBuffer = 0x00020001;
// The handheld's record is 24 bytes with a 32-bit pointer; here the pointer has
// the desktop's width.
struct RawFrameBufferInfo {
  WORD wFormat;
  WORD wBPP;
  void* pFramePointer;
  int cxStride;
  int cyStride;
  int cxPixels;
  int cyPixels;
};
// ExtEscape (dc, GETRAWFRAMEBUFFER, 0, null, size, out): the result is 0 when
// the device has no raw frame buffer.
int CeExtEscape(HDC dc, int escape, int inSize, const char* in, int outSize, char* out);

// The class library's platform test: this program runs as a Pocket PC one.
bool CeIsPocketPC();

}  // namespace vz

#endif
