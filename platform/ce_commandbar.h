#ifndef VZ_PLATFORM_CE_COMMANDBAR_H
#define VZ_PLATFORM_CE_COMMANDBAR_H

// The toolbar of the class library subset and the handheld's command bar: the
// toolbar of a frame (a common-controls toolbar with the frame's id for it),
// and the Pocket PC menu bar along the bottom of the screen, made from a menu
// bar definition (RCDATA: menu id, button count, then per button image,
// command, state, style, caption string, reserved, pop-up index).

#include <windows.h>

#include "platform/afx_wnd.h"

class CToolBar : public CWnd {
 public:
  // A toolbar child of the parent with the style's window bits and that id.
  BOOL Create(CWnd* parent, DWORD style, UINT id);
  // The buttons of toolbar resource id (resource type 241: version 1, button
  // width and height, count, the commands) with the bitmap of the same id.
  BOOL LoadToolBar(UINT id);
  int GetButtonCount() const;
  UINT GetItemID(int index) const;
};

class CCommandBar : public CToolBar {
 public:
  ~CCommandBar() override;
  // Makes the frame's menu bar from the menu bar definition of that id; the
  // button argument names the menu bar button to insert before (0xFFFF: at
  // the end). FALSE when the definition or its menu is missing or a window
  // cannot be made.
  BOOL InsertMenuBar(UINT menuBarId, UINT button);
  HWND GetMenuBar() const { return m_menuBar; }
  // The menu that the menu bar's buttons open (owned by the menu bar).
  HMENU GetMenu() const;

 private:
  HWND m_menuBar = nullptr;
};

namespace vz {
// The menu bar's height and the task bar's, as on the handheld.
const int kMenuBarHeight = 26;
// Opens the menu bar button's pop-up (as a tap on it does).
void OpenMenuBarPopup(HWND menuBar, int button);
}  // namespace vz

#endif
