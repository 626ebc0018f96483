#ifndef VZ_SHELL_MAIN_FRAME_H
#define VZ_SHELL_MAIN_FRAME_H

// The main window: the view, the menu bar with its "Menu" soft key, the
// toolbar, and full screen.

#include "platform/afx_doc.h"
#include "platform/ce_commandbar.h"

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame() = default;
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void SetTitleText(const wchar_t* text);

  int m_fullScreen = 0;
  HWND m_menuBarWindow = nullptr;
  int m_menuOpen = 0;
  CCommandBar m_wndCommandBar;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnFullScreen();
  void OnInitMenuPopup(HMENU popup, UINT index, BOOL system);
  void OnExitMenuLoop(BOOL trackPopup);
  DECLARE_MESSAGE_MAP()
};

// Switches full screen on or off; SHFullScreen's result, or 0 when nothing changes.
BOOL SetFullScreen(CMainFrame* frame, int on);

#endif
