/*
 * Connects Win32 windows to C++ objects and delivers their messages through static message maps.
 * Each attached window carries its CWnd pointer as a window property. AfxWndProc looks that up and
 * calls WindowProc, which tries OnWndMsg and falls back to the default procedure when no handler
 * is found. Commands and notifications branch off to OnCommand and OnNotify, and OnCmdMsg serves
 * both commands and menu or toolbar updates. During CreateEx a thread-local pointer stands in for
 * the property until the first message attaches the object.
 */
#include "platform/afx_wnd.h"

#include <commctrl.h>

#include "platform/afx_app.h"
#include "platform/ce_system.h"
#include "platform/test_seam.h"

namespace {

const wchar_t kWndProperty[] = L"VzCWnd";
// The CWnd whose window is being created, until its first message attaches it.
thread_local CWnd* g_creating = nullptr;

// Turns a table entry's common pointer type back into the handler's real one. F must be the
// signature that the entry's sig stands for, since calling through any other type is undefined.
template <typename F>
F As(AFX_PMSG pfn) {
  return reinterpret_cast<F>(pfn);
}

}  // namespace

// ---- CCmdTarget and CCmdUI ----

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_End, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Searches the class's own table first and then each base's, so a derived handler hides a base
// handler for the same message. Code and id count only for WM_COMMAND and WM_NOTIFY: an entry for
// ids 100 to 109 takes 105. Other messages match on the message number alone. Each table must end
// with an AfxSig_End entry, or the inner loop would run past it.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const {
  const bool routed = message == WM_COMMAND || message == WM_NOTIFY;
  for (const AFX_MSGMAP* map = GetMessageMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->sig != AfxSig_End; ++e) {
      if (e->message != message) continue;
      if (routed && (e->code != code || id < e->id || id > e->lastId)) continue;
      return e;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra) {
  // Updates are told apart first because here extra is a CCmdUI, not null or the check marker.
  if (code == CN_UPDATE_COMMAND_UI) {
    const AFX_MSGMAP_ENTRY* e = FindEntry(WM_COMMAND, kUpdateCode, id);
    if (!e) return FALSE;
    (this->*As<void (CCmdTarget::*)(CCmdUI*)>(e->pfn))(static_cast<CCmdUI*>(extra));
    return TRUE;
  }
  const AFX_MSGMAP_ENTRY* e = FindEntry(WM_COMMAND, static_cast<UINT>(code), id);
  if (!e) return FALSE;
  // Answers whether a handler exists without running it; DoUpdate relies on this to choose an
  // item's default state.
  if (extra == AFX_CHECK_HANDLER) return TRUE;
  (this->*As<void (CCmdTarget::*)()>(e->pfn))();
  return TRUE;
}

void CCmdUI::Enable(BOOL on) {
  m_bEnableChanged = TRUE;
  if (m_hMenu) EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
  if (m_hToolBar) ::SendMessageW(m_hToolBar, TB_ENABLEBUTTON, m_nID, MAKELONG(on ? TRUE : FALSE, 0));
}

void CCmdUI::SetCheck(int check) {
  if (m_hMenu) CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
  if (m_hToolBar) ::SendMessageW(m_hToolBar, TB_CHECKBUTTON, m_nID, MAKELONG(check ? TRUE : FALSE, 0));
}

void CCmdUI::SetText(const wchar_t* text) {
  if (m_hMenu) ModifyMenuW(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING, m_nID, text);
}

void CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  m_bEnableChanged = FALSE;
  if (target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this)) {
    // A handler that called Enable has the last word. One that only set a check mark or text falls
    // through, so the item's enabled state still follows from whether the command has a handler.
    if (m_bEnableChanged) return;
  }
  if (disableIfNoHandler) Enable(target->OnCmdMsg(m_nID, CN_COMMAND, AFX_CHECK_HANDLER));
}

// ---- CWnd ----

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() {
  // A control of a system class goes with its parent without telling us: only
  // a window that is still ours is destroyed here.
  if (m_hWnd && IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this) {
    HWND window = m_hWnd;
    // Detaching first removes the property, so the messages sent during destruction no longer find
    // this half-destroyed object.
    Detach();
    ::DestroyWindow(window);
  }
  m_hWnd = nullptr;
}

// Returns null for a window that has no CWnd attached, such as a control created outside these
// classes.
CWnd* CWnd::FromHandlePermanent(HWND window) {
  return window ? static_cast<CWnd*>(GetPropW(window, kWndProperty)) : nullptr;
}

BOOL CWnd::Attach(HWND window) {
  // An object holds one window at a time; a second Attach is refused until Detach has run.
  if (!window || m_hWnd) return FALSE;
  m_hWnd = window;
  SetPropW(window, kWndProperty, this);
  return TRUE;
}

HWND CWnd::Detach() {
  HWND window = m_hWnd;
  // The property is removed only if it still names this object, so another object's link to the
  // same window survives.
  if (window && FromHandlePermanent(window) == this) RemovePropW(window, kWndProperty);
  m_hWnd = nullptr;
  return window;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW&) { return TRUE; }
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, void* param) {
  CREATESTRUCTW cs = {};
  cs.dwExStyle = exStyle;
  cs.lpszClass = className;
  cs.lpszName = title;
  cs.style = static_cast<LONG>(style);
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.hwndParent = parent ? parent->m_hWnd : nullptr;
  cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = param;
  // The hook gets the structure before the window exists, so it can change any creation argument
  // or cancel by returning FALSE.
  if (!PreCreateWindow(cs)) return FALSE;
  // Creation can nest, for example when a WM_CREATE handler creates child windows. Saving the
  // outer pointer and putting it back keeps each window tied to its own object.
  CWnd* outer = g_creating;
  g_creating = this;
  HWND window = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  g_creating = outer;
  if (!window) {
    // A window of ours that failed in WM_CREATE was attached and is gone now.
    if (m_hWnd) Detach();
    return FALSE;
  }
  // A system class never passes through AfxWndProc: attach it now.
  if (!m_hWnd) Attach(window);
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

void CWnd::SetWindowText(const wchar_t* text) { SetWindowTextW(m_hWnd, text); }

void CWnd::GetWindowText(CString& text) const {
  const int length = GetWindowTextLengthW(m_hWnd);
  wchar_t* buffer = text.GetBuffer(length + 1);
  GetWindowTextW(m_hWnd, buffer, length + 1);
  // The length is found again from the terminator, because GetWindowTextLengthW may report more
  // than is actually copied.
  text.ReleaseBuffer();
}

BOOL CWnd::ShowWindow(int command) { return vz::CeShowWindow(m_hWnd, command); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(const RECT* rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
void CWnd::SetFocus() { ::SetFocus(m_hWnd); }

CWnd* CWnd::GetDlgItem(int id) const {
  // A control that already has an object gets that one. Otherwise the shared wrapper is returned,
  // so the pointer must not be kept across a later call for a different control.
  HWND item = ::GetDlgItem(m_hWnd, id);
  if (!item) return nullptr;
  if (CWnd* known = FromHandlePermanent(item)) return known;
  // A wrapper that lives until the next temporary one, as the class library's do.
  static CWnd temporary;
  // Attach refuses an object that already has a window, so the previous control has to be released
  // first.
  temporary.Detach();
  temporary.Attach(item);
  return &temporary;
}

CWnd* CWnd::GetParent() const { return FromHandlePermanent(::GetParent(m_hWnd)); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
  return vz::AfxSetTimer(m_hWnd, id, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id) { return vz::AfxKillTimer(m_hWnd, id); }

int CWnd::MessageBox(const wchar_t* text, const wchar_t* caption, UINT type) {
  return vz::ShowMessageBox(m_hWnd, text, caption, type);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // When a previous window procedure is recorded, it does the default handling in place of the
  // system's.
  if (m_superWndProc) return CallWindowProcW(m_superWndProc, m_hWnd, message, wParam, lParam);
  return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Repeats the message now being handled with its original arguments, so it only makes sense inside
// a handler called from WindowProc.
LRESULT CWnd::Default() { return DefWindowProc(m_currentMessage, m_currentWParam, m_currentLParam); }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  int code = HIWORD(wParam);
  // With no control handle in lParam, a high word of 1 marks an accelerator. Thus wParam
  // 0x00010064 becomes id 100 with CN_COMMAND and reaches the same handler as the menu item.
  if (lParam == 0 && code == 1) code = CN_COMMAND;  // an accelerator
  return OnCmdMsg(id, code, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  const AFX_MSGMAP_ENTRY* e =
      FindEntry(WM_NOTIFY, static_cast<UINT>(header->code), static_cast<UINT>(header->idFrom));
  // Returning FALSE passes an unclaimed notification on to the default procedure.
  if (!e) return FALSE;
  (this->*As<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn))(header, result);
  return TRUE;
}

void CWnd::OnSize(UINT, int, int) { Default(); }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  if (message == WM_COMMAND) return OnCommand(wParam, lParam);
  if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
  // These messages have no routing code or id, so zeros are passed and FindEntry ignores them.
  const AFX_MSGMAP_ENTRY* e = FindEntry(message, 0, 0);
  if (!e) return FALSE;
  const AFX_PMSG pfn = e->pfn;
  // The casts through short keep the sign, as coordinates can be negative while the mouse is
  // captured: a high word of 0xFFFB is y = -5, not 65531.
  const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (e->sig) {
    case AfxSig_Message:
      *result = (this->*As<LRESULT (CCmdTarget::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
      break;
    case AfxSig_Create:
      *result = (this->*As<int (CCmdTarget::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case AfxSig_Size:
      (this->*As<void (CCmdTarget::*)(UINT, int, int)>(pfn))(static_cast<UINT>(wParam),
                                                            static_cast<short>(LOWORD(lParam)),
                                                            static_cast<short>(HIWORD(lParam)));
      break;
    case AfxSig_Timer:
      (this->*As<void (CCmdTarget::*)(UINT_PTR)>(pfn))(wParam);
      break;
    case AfxSig_Mouse:
      (this->*As<void (CCmdTarget::*)(UINT, POINT)>(pfn))(static_cast<UINT>(wParam), point);
      break;
    case AfxSig_Key:
      (this->*As<void (CCmdTarget::*)(UINT, UINT, UINT)>(pfn))(
          static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_EraseBkgnd: {
      CDC* dc = nullptr;  // the handlers of this program never draw in it
      *result = (this->*As<BOOL (CCmdTarget::*)(CDC*)>(pfn))(dc);
      break;
    }
    case AfxSig_InitMenuPopup:
      (this->*As<void (CCmdTarget::*)(HMENU, UINT, BOOL)>(pfn))(
          reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_Bool:
      (this->*As<void (CCmdTarget::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
      break;
    case AfxSig_Void:
      (this->*As<void (CCmdTarget::*)()>(pfn))();
      break;
    // A signature that cannot be called here counts as unhandled, so the message still gets its
    // default processing.
    default:
      return FALSE;
  }
  return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A handler can cause another message to be sent to the same window before it returns. Restoring
  // the saved values lets Default in the outer handler still see its own message.
  const UINT savedMessage = m_currentMessage;
  const WPARAM savedWParam = m_currentWParam;
  const LPARAM savedLParam = m_currentLParam;
  m_currentMessage = message;
  m_currentWParam = wParam;
  m_currentLParam = lParam;
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  m_currentMessage = savedMessage;
  m_currentWParam = savedWParam;
  m_currentLParam = savedLParam;
  return result;
}

LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(window);
  // The first message of a window being created arrives before CreateWindowExW returns. Attaching
  // here means a WM_CREATE handler can already use m_hWnd. Once the handle is set, the test fails
  // and no other window can claim the object.
  if (!wnd && g_creating && !g_creating->m_hWnd) {
    wnd = g_creating;
    wnd->Attach(window);
  }
  if (!wnd) return DefWindowProcW(window, message, wParam, lParam);
  const LRESULT result = wnd->WindowProc(message, wParam, lParam);
  // WM_NCDESTROY is the last message a window receives, so the link is cut only after WindowProc
  // has handled it. Nothing uses wnd after PostNcDestroy, which leaves that call free to delete
  // the object.
  if (message == WM_NCDESTROY) {
    wnd->Detach();
    // A window that dies while it is being created (its WM_CREATE failed)
    // stays its creator's to delete: CreateEx reports the failure.
    if (wnd != g_creating) wnd->PostNcDestroy();
  }
  return result;
}

const wchar_t* AfxRegisterWndClass(const wchar_t* name, UINT classStyle, HBRUSH background) {
  WNDCLASSW existing;
  // A name already registered is reused as it stands, so the style and background of a later call
  // have no effect.
  if (GetClassInfoW(AfxGetInstanceHandle(), name, &existing)) return name;
  WNDCLASSW wc = {};
  wc.style = classStyle;
  wc.lpfnWndProc = &AfxWndProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hIcon = LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(128));
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  // The caller's own pointer is returned, not a copy, and null reports that registration failed.
  return RegisterClassW(&wc) ? name : nullptr;
}
