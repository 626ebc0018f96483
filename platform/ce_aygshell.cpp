/*
 * Keeps two small records for the shell calls: the latest full-screen request in one global, and
 * each frame's menu bar as a window property that SetFrameMenuBar writes and SHFindMenuBar reads.
 */
#include "platform/ce_aygshell.h"

#include <commctrl.h>

namespace {

const wchar_t kMenuBarProperty[] = L"VzMenuBar";
vz::FullScreenRequest g_lastFullScreen = {nullptr, 0};

}  // namespace

BOOL SHInitExtraControls() {
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  return InitCommonControlsEx(&controls);
}

BOOL SHFullScreen(HWND window, DWORD state) {
  if (!IsWindow(window)) return FALSE;
  g_lastFullScreen = {window, state};
  return TRUE;
}

HWND SHFindMenuBar(HWND frame) {
  HWND bar = frame ? static_cast<HWND>(GetPropW(frame, kMenuBarProperty)) : nullptr;
  // The property can outlive the bar's window, so a bar already destroyed is reported as null.
  return bar && IsWindow(bar) ? bar : nullptr;
}

namespace vz {

FullScreenRequest LastFullScreenRequest() { return g_lastFullScreen; }

void SetFrameMenuBar(HWND frame, HWND menuBar) {
  if (menuBar) {
    SetPropW(frame, kMenuBarProperty, menuBar);
  } else {
    RemovePropW(frame, kMenuBarProperty);
  }
}

}  // namespace vz
