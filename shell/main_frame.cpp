/*
 * Builds the main window's command bar and switches the window between its normal place and the
 * full screen. OnCreate sets up the bar with its menu and toolbar, and the menu handlers keep a
 * flag that tells whether a menu is open. SetFullScreen changes the system bars and the frame's
 * rectangle together and records the state on the frame.
 */
#include "shell/main_frame.h"

#include "platform/ce_aygshell.h"
#include "shell/resource.h"

IMPLEMENT_DYNCREATE(CMainFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(ID_VIEW_FULLSCREEN, OnFullScreen)
  ON_WM_INITMENUPOPUP()
  ON_WM_EXITMENULOOP()
END_MESSAGE_MAP()

namespace {

// The handheld's task bar above the frame and menu bar below it.
const int kBarHeight = 26;

}  // namespace

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs) { return CFrameWnd::PreCreateWindow(cs) ? 1 : 0; }
BOOL CMainFrame::PreTranslateMessage(MSG* msg) { return CFrameWnd::PreTranslateMessage(msg); }

// Returning -1 makes window creation fail. The bar must exist before the menu and the buttons can
// be put into it.
int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  if (!m_wndCommandBar.Create(this, 0x50002800, AFX_IDW_TOOLBAR)) return -1;
  if (!m_wndCommandBar.InsertMenuBar(IDR_MAINFRAME, 0xFFFF)) return -1;
  if (!m_wndCommandBar.LoadToolBar(IDR_MAINFRAME)) return -1;
  return 0;
}

void CMainFrame::SetTitleText(const wchar_t* text) { SetWindowText(text); }

void CMainFrame::OnFullScreen() { SetFullScreen(this, 1); }

void CMainFrame::OnInitMenuPopup(HMENU popup, UINT index, BOOL system) {
  CFrameWnd::OnInitMenuPopup(popup, index, system);
  m_menuOpen = 1;
}

void CMainFrame::OnExitMenuLoop(BOOL) { m_menuOpen = 0; }

BOOL SetFullScreen(CMainFrame* frame, int on) {
  // Compared as a number, so callers pass exactly 0 or 1.
  if (on == frame->m_fullScreen) return 0;
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);
  BOOL result = 0;
  if (on) {
    // The handle is kept on the frame so that leaving full screen can show the same bar again.
    frame->m_menuBarWindow = SHFindMenuBar(frame->m_hWnd);
    if (frame->m_menuBarWindow) ShowWindow(frame->m_menuBarWindow, SW_HIDE);
    result = SHFullScreen(frame->m_hWnd, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
    frame->MoveWindow(0, 0, cx, cy, TRUE);
  } else {
    result = SHFullScreen(frame->m_hWnd, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON);
    // Leaves room for one bar above and one below: a 320-pixel-high screen gives a top of 26 and a
    // height of 268.
    frame->MoveWindow(0, kBarHeight, cx, cy - 2 * kBarHeight, TRUE);
    if (frame->m_menuBarWindow) ShowWindow(frame->m_menuBarWindow, SW_SHOW);
  }
  frame->m_fullScreen = on;
  return result;
}
