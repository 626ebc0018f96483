#ifndef VZ_PLATFORM_TEST_SEAM_H
#define VZ_PLATFORM_TEST_SEAM_H

// Where tests reach into the platform layer: the tick source, the timers, the
// answers of modal dialogs, message boxes and the file dialog, a raw frame
// buffer of the test's own, and a picture of a window's client area.
//
// Without a test every seam falls through to the system.

#include <windows.h>

#include <functional>

#include "platform/afx_string.h"

namespace vz {

// ---- Time ----
using TickSource = std::function<DWORD()>;
void SetTickSource(TickSource source);  // an empty one restores GetTickCount
DWORD AfxTickCount();

// ---- Timers ----
// With manual timers on, SetTimer only records the timer and FireManualTimers
// sends WM_TIMER once for each armed one (returns how many).
void SetManualTimers(bool on);
UINT_PTR AfxSetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL AfxKillTimer(HWND window, UINT_PTR id);
bool IsTimerArmed(HWND window, UINT_PTR id);
int FireManualTimers();

// ---- Message boxes ----
// The hook receives the text and the box type and returns the button pressed.
using MessageBoxHook = std::function<int(const wchar_t* text, UINT type)>;
void SetMessageBoxHook(MessageBoxHook hook);
int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// ---- Modal dialogs ----
// Runs once a modal dialog is initialised, with its window and template id. It
// may work the controls; a result other than -1 ends the dialog with it.
using DialogHook = std::function<INT_PTR(HWND dialog, UINT templateId)>;
void SetDialogHook(DialogHook hook);
const DialogHook& GetDialogHook();

// ---- File dialog ----
// Answers the file dialog: IDOK with the path filled in, or IDCANCEL.
using FileDialogHook = std::function<int(const wchar_t* filter, CString* path)>;
void SetFileDialogHook(FileDialogHook hook);
const FileDialogHook& GetFileDialogHook();

// ---- Raw frame buffer ----
// With a buffer installed, the gx.dll probe finds a module and the raw
// frame-buffer escape describes this buffer (format 1 is RGB565).
struct TestFrameBuffer {
  void* pixels = nullptr;
  int width = 0;
  int height = 0;
  int xStride = 2;
  int yStride = 0;
  int bitsPerPixel = 16;
  int format = 1;
};
void SetTestFrameBuffer(const TestFrameBuffer* buffer);  // null removes it
const TestFrameBuffer* GetTestFrameBuffer();

// ---- Pictures ----
// Paints the window's client area and those of its visible children into a
// 24-bit bitmap and writes it as PNG; false when that fails.
bool CaptureClientToPng(HWND window, const char* path);

}  // namespace vz

#endif
