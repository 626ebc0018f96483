/*
 * Builds toolbars from packed resource words and runs a menu bar window whose buttons open pop-up
 * menus. CToolBar::Create must succeed before LoadToolBar, which needs the window. InsertMenuBar
 * checks the definition, loads its menu, creates a pop-up window owned by the frame with a toolbar
 * inside, and keeps a MenuBarData record in that window's user data. A click or drop-down on a
 * button reaches MenuBarProc, which matches the command to a button and calls ShowPopup; the
 * chosen menu command goes to the frame. The record is released when the window gets WM_NCDESTROY.
 */
#include "platform/ce_commandbar.h"

#include <commctrl.h>

#include "platform/afx_app.h"
#include "platform/ce_aygshell.h"

namespace {

const wchar_t kMenuBarClass[] = L"VzMenuBar";
const WORD kImageNone = 0xFFFE;
const UINT kMenuBarToolbarId = 1;

struct MenuBarButton {
  WORD command;
  // Zero-based position of the pop-up within the loaded menu, as GetSubMenu takes it, not a
  // command id.
  WORD popupIndex;
};

// What a menu bar window keeps (its window's user data).
struct MenuBarData {
  HWND frame;
  HMENU menu;
  HWND toolbar;
  // Stays 0 until InsertMenuBar has added every button, so ShowPopup accepts no index before then.
  int buttonCount;
  // The size matches the limit of 8 that InsertMenuBar enforces; change both together.
  MenuBarButton buttons[8];
};

// Null while the window is being created and again once WM_NCDESTROY has cleared the user data, so
// callers test it.
MenuBarData* DataOf(HWND menuBar) {
  return reinterpret_cast<MenuBarData*>(GetWindowLongPtrW(menuBar, GWLP_USERDATA));
}

void ShowPopup(HWND menuBar, int index) {
  MenuBarData* data = DataOf(menuBar);
  if (!data || index < 0 || index >= data->buttonCount) return;
  HMENU popup = GetSubMenu(data->menu, data->buttons[index].popupIndex);
  if (!popup) return;
  RECT button = {0, 0, 0, 0};
  SendMessageW(data->toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
  // Treats the rectangle as two points and converts both to screen coordinates, which
  // TrackPopupMenuEx needs. With bottom alignment at the button's top edge the menu opens upwards,
  // away from the screen's bottom.
  MapWindowPoints(data->toolbar, nullptr, reinterpret_cast<POINT*>(&button), 2);
  // The frame owns the menu: it runs the update handlers and gets the command.
  TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_BOTTOMALIGN, button.left, button.top, data->frame, nullptr);
}

LRESULT CALLBACK MenuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      MenuBarData* data = DataOf(window);
      if (!data) break;
      for (int i = 0; i < data->buttonCount; ++i)
        if (data->buttons[i].command == LOWORD(wParam)) ShowPopup(window, i);
      return 0;
    }
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      // Drop-down buttons report through this notification; plain buttons arrive as WM_COMMAND
      // above.
      if (header->code == static_cast<UINT>(TBN_DROPDOWN)) {
        const NMTOOLBARW* bar = reinterpret_cast<const NMTOOLBARW*>(lParam);
        MenuBarData* data = DataOf(window);
        for (int i = 0; data && i < data->buttonCount; ++i)
          if (data->buttons[i].command == bar->iItem) ShowPopup(window, i);
        return TBDDRET_DEFAULT;
      }
      break;
    }
    // The last message a window receives, so the record can go here. The menu was never attached
    // to a window, so the system would not destroy it by itself.
    case WM_NCDESTROY: {
      MenuBarData* data = DataOf(window);
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      if (data) DestroyMenu(data->menu);
      delete data;
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterMenuBarClass() {
  WNDCLASSW existing;
  // Registering a class name twice fails, so a second menu bar reuses the class found here.
  if (GetClassInfoW(AfxGetInstanceHandle(), kMenuBarClass, &existing)) return true;
  WNDCLASSW wc = {};
  wc.lpfnWndProc = &MenuBarProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kMenuBarClass;
  return RegisterClassW(&wc) != 0;
}

// The words of a resource, and how many there are.
const WORD* LoadWords(UINT id, const wchar_t* type, DWORD* count) {
  HINSTANCE instance = AfxGetInstanceHandle();
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), type);
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  // The pointer leads into the loaded module's resource data, so callers read it in place and
  // release nothing.
  const WORD* words = loaded ? static_cast<const WORD*>(LockResource(loaded)) : nullptr;
  *count = words ? SizeofResource(instance, found) / sizeof(WORD) : 0;
  return words;
}

}  // namespace

// ---- CToolBar ----

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!parent || !parent->m_hWnd) return FALSE;
  // The bar bits (the high byte of the low word) have no desktop meaning;
  // the window bits are kept.
  const DWORD windowBits = style & 0xFFFF0000u;
  const RECT rect = {0, 0, 0, 0};
  if (!CreateEx(0, TOOLBARCLASSNAMEW, L"", windowBits | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP | CCS_NODIVIDER,
                rect, parent, id))
    return FALSE;
  // The control needs this structure size before any button is added, as it was not made by
  // CreateToolbarEx.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id) {
  if (!m_hWnd) return FALSE;
  DWORD count = 0;
  const WORD* words = LoadWords(id, MAKEINTRESOURCEW(241), &count);
  if (!words || count < 4 || words[0] != 1) return FALSE;
  const WORD width = words[1];
  const WORD height = words[2];
  const WORD buttons = words[3];
  // Four header words come before the commands, so a toolbar of 3 entries needs at least 7 words.
  if (count < 4u + buttons) return FALSE;
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(width, height));
  TBADDBITMAP bitmap = {AfxGetInstanceHandle(), id};
  // A command of 0 is a separator and has no picture in the bitmap, so only the other entries
  // count as images.
  int images = 0;
  for (WORD i = 0; i < buttons; ++i)
    if (words[4 + i] != 0) ++images;
  const LRESULT first = SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&bitmap));
  if (first < 0) return FALSE;
  // The control returns the index of the first image it added. With first = 0 and commands 101, 0,
  // 102, the buttons get images 0 and 1 and the separator between them uses none.
  int image = static_cast<int>(first);
  for (WORD i = 0; i < buttons; ++i) {
    TBBUTTON button = {};
    button.idCommand = words[4 + i];
    if (button.idCommand == 0) {
      button.fsStyle = BTNS_SEP;
    } else {
      button.iBitmap = image++;
      button.fsState = TBSTATE_ENABLED;
      button.fsStyle = BTNS_BUTTON;
    }
    if (!SendMessage(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button))) return FALSE;
  }
  SendMessage(TB_AUTOSIZE);
  return TRUE;
}

int CToolBar::GetButtonCount() const { return static_cast<int>(::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0)); }

// A result of 0 means either a separator or an index the control rejects.
UINT CToolBar::GetItemID(int index) const {
  TBBUTTON button = {};
  if (!::SendMessageW(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) return 0;
  return static_cast<UINT>(button.idCommand);
}

// ---- CCommandBar ----

CCommandBar::~CCommandBar() {
  // The bar is owned by the frame, and the system destroys owned windows with their owner, so the
  // handle may already be dead here.
  if (m_menuBar && IsWindow(m_menuBar)) ::DestroyWindow(m_menuBar);
}

HMENU CCommandBar::GetMenu() const {
  MenuBarData* data = m_menuBar && IsWindow(m_menuBar) ? DataOf(m_menuBar) : nullptr;
  return data ? data->menu : nullptr;
}

BOOL CCommandBar::InsertMenuBar(UINT menuBarId, UINT) {
  HWND frame = ::GetParent(m_hWnd);
  // One object makes at most one menu bar: m_menuBar is not reset, so a second call fails.
  if (!frame || m_menuBar) return FALSE;
  DWORD count = 0;
  const WORD* words = LoadWords(menuBarId, MAKEINTRESOURCEW(10) /* RT_RCDATA */, &count);
  if (!words || count < 2) return FALSE;
  const WORD menuId = words[0];
  const WORD buttons = words[1];
  // Two header words and seven per button: 2 buttons need 16 words. Checking this first keeps the
  // loop below inside both the resource and the eight-entry array.
  if (buttons == 0 || buttons > 8 || count < 2u + 7u * buttons) return FALSE;
  HMENU menu = LoadMenuW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(menuId));
  if (!menu || !RegisterMenuBarClass()) {
    if (menu) DestroyMenu(menu);
    return FALSE;
  }
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);
  // Owned by the frame, along the bottom of the screen, as the handheld's is.
  HWND bar = CreateWindowExW(WS_EX_TOOLWINDOW, kMenuBarClass, L"", WS_POPUP | WS_VISIBLE, 0, cy - vz::kMenuBarHeight,
                             cx, vz::kMenuBarHeight, frame, nullptr, AfxGetInstanceHandle(), nullptr);
  if (!bar) {
    DestroyMenu(menu);
    return FALSE;
  }
  MenuBarData* data = new MenuBarData();
  data->frame = frame;
  data->menu = menu;
  SetWindowLongPtrW(bar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
  HWND toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                                 WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NORESIZE | CCS_NODIVIDER, 0,
                                 0, cx, vz::kMenuBarHeight, bar,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kMenuBarToolbarId)),
                                 AfxGetInstanceHandle(), nullptr);
  if (!toolbar) {
    ::DestroyWindow(bar);
    DestroyMenu(menu);
    return FALSE;
  }
  data->toolbar = toolbar;
  SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // Lets buttons with the drop-down style draw a separate arrow, whose press sends TBN_DROPDOWN.
  SendMessageW(toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  for (WORD i = 0; i < buttons; ++i) {
    // Button 0 starts at word 2 and button 1 at word 9.
    const WORD* b = words + 2 + 7 * i;  // image, command, state, style, caption, reserved, pop-up
    CString caption;
    caption.LoadString(b[4]);
    TBBUTTON button = {};
    button.iBitmap = b[0] == kImageNone ? I_IMAGENONE : b[0];
    button.idCommand = b[1];
    button.fsState = static_cast<BYTE>(b[2]);
    button.fsStyle = static_cast<BYTE>(b[3]);
    // This field takes either a string index or a text pointer; here it points into caption, which
    // lives only for this pass of the loop.
    button.iString = reinterpret_cast<INT_PTR>(static_cast<const wchar_t*>(caption));
    SendMessageW(toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    data->buttons[i] = {b[1], b[6]};
  }
  data->buttonCount = buttons;
  m_menuBar = bar;
  // From here SHFindMenuBar finds the bar through the frame.
  vz::SetFrameMenuBar(frame, bar);
  return TRUE;
}

namespace vz {

void OpenMenuBarPopup(HWND menuBar, int button) { ShowPopup(menuBar, button); }

}  // namespace vz
