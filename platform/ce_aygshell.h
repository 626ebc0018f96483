#ifndef VZ_PLATFORM_CE_AYGSHELL_H
#define VZ_PLATFORM_CE_AYGSHELL_H

// Stand-ins for the handheld shell library's calls: the extra controls, full
// screen (the desktop has no task bar, input-panel button or Start icon to
// hide, so the request is only recorded), and finding a frame's menu bar.

#include <windows.h>

const DWORD SHFS_SHOWTASKBAR = 0x0001;
const DWORD SHFS_HIDETASKBAR = 0x0002;
const DWORD SHFS_SHOWSIPBUTTON = 0x0004;
const DWORD SHFS_HIDESIPBUTTON = 0x0008;
const DWORD SHFS_SHOWSTARTICON = 0x0010;
const DWORD SHFS_HIDESTARTICON = 0x0020;

BOOL SHInitExtraControls();
BOOL SHFullScreen(HWND window, DWORD state);
// The menu bar made for the frame by CCommandBar::InsertMenuBar, or null.
HWND SHFindMenuBar(HWND frame);

namespace vz {

// The last SHFullScreen request (window and state), for tests.
struct FullScreenRequest {
  HWND window;
  DWORD state;
};
FullScreenRequest LastFullScreenRequest();
// Records the menu bar that belongs to a frame.
void SetFrameMenuBar(HWND frame, HWND menuBar);

}  // namespace vz

#endif
