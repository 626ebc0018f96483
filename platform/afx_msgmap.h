#ifndef VZ_PLATFORM_AFX_MSGMAP_H
#define VZ_PLATFORM_AFX_MSGMAP_H

// Message maps and command targets of the class library subset: each class that
// handles messages lists them in a static table chained to its base's, and
// commands are offered to a chain of targets (view, document, frame, application).

#include <windows.h>

class CCmdTarget;
class CCmdUI;
class CDC;

typedef void (CCmdTarget::*AFX_PMSG)();

// How a handler is called.
enum AfxSig {
  AfxSig_End = 0,
  AfxSig_Cmd,            // void ()
  AfxSig_CmdUI,          // void (CCmdUI*)
  AfxSig_Notify,         // void (NMHDR*, LRESULT*)
  AfxSig_Message,        // LRESULT (WPARAM, LPARAM)
  AfxSig_Create,         // int (LPCREATESTRUCT)
  AfxSig_Size,           // void (UINT type, int cx, int cy)
  AfxSig_Timer,          // void (UINT_PTR id)
  AfxSig_Mouse,          // void (UINT flags, POINT point)
  AfxSig_Key,            // void (UINT key, UINT repeat, UINT flags)
  AfxSig_EraseBkgnd,     // BOOL (CDC*)
  AfxSig_InitMenuPopup,  // void (HMENU, UINT index, BOOL system)
  AfxSig_Bool,           // void (BOOL)
  AfxSig_Void,           // void ()
};

struct AFX_MSGMAP_ENTRY {
  UINT message;  // WM_COMMAND for commands and update handlers, WM_NOTIFY, or any message
  UINT code;     // control notification code, or kUpdateCode for update handlers
  UINT id;       // first and last command or control id
  UINT lastId;
  int sig;
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// The code that marks update handlers in a map, and the codes of OnCmdMsg.
const UINT kUpdateCode = 0xFFFFFFFFu;
const int CN_COMMAND = 0;
const int CN_UPDATE_COMMAND_UI = -1;
// OnCmdMsg's extra argument that asks whether a command handler exists without calling it.
#define AFX_CHECK_HANDLER (reinterpret_cast<void*>(1))

class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  // Offers a command (code CN_COMMAND or a control notification, extra null or
  // AFX_CHECK_HANDLER) or an update request (CN_UPDATE_COMMAND_UI, extra the
  // CCmdUI) to this target; TRUE when a handler took it.
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  // The first entry of this class's chain for the message, code and id.
  const AFX_MSGMAP_ENTRY* FindEntry(UINT message, UINT code, UINT id) const;
  friend class CWnd;
};

// The state of one menu item or toolbar button during an update pass.
class CCmdUI {
 public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  HMENU m_hMenu = nullptr;     // the pop-up being updated, or null
  HWND m_hToolBar = nullptr;   // the toolbar being updated, or null
  BOOL m_bEnableChanged = FALSE;

  void Enable(BOOL on = TRUE);
  void SetCheck(int check = 1);
  void SetText(const wchar_t* text);
  // Runs the target's update handler; without one, the item is enabled exactly
  // when the target has a handler for the command.
  void DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

#define DECLARE_MESSAGE_MAP()                           \
 protected:                                             \
  static const AFX_MSGMAP* GetThisMessageMap();         \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    typedef baseClass TheBaseClass;                                                 \
    static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                  \
  {0, 0, 0, 0, AfxSig_End, nullptr}                                        \
  };                                                                       \
  static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                             \
  }

template <class C, typename F>
using AfxMemberOf = F C::*;

// A handler of ThisClass as a table entry: checked against the signature, then
// stored in the common form.
#define AFX_HANDLER(type, fn)                                        \
  reinterpret_cast<AFX_PMSG>(static_cast<AfxMemberOf<CCmdTarget, type>>( \
      static_cast<AfxMemberOf<ThisClass, type>>(&ThisClass::fn)))

#define ON_COMMAND(id, fn) {WM_COMMAND, 0, (id), (id), AfxSig_Cmd, AFX_HANDLER(void(), fn)},
#define ON_COMMAND_RANGE(id, last, fn) {WM_COMMAND, 0, (id), (last), AfxSig_Cmd, AFX_HANDLER(void(), fn)},
#define ON_UPDATE_COMMAND_UI(id, fn) \
  {WM_COMMAND, kUpdateCode, (id), (id), AfxSig_CmdUI, AFX_HANDLER(void(CCmdUI*), fn)},
#define ON_CONTROL(code, id, fn) {WM_COMMAND, (code), (id), (id), AfxSig_Cmd, AFX_HANDLER(void(), fn)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_NOTIFY(code, id, fn) \
  {WM_NOTIFY, static_cast<UINT>(code), (id), (id), AfxSig_Notify, AFX_HANDLER(void(NMHDR*, LRESULT*), fn)},
#define ON_MESSAGE(message, fn) {(message), 0, 0, 0, AfxSig_Message, AFX_HANDLER(LRESULT(WPARAM, LPARAM), fn)},

#define ON_WM_CREATE() {WM_CREATE, 0, 0, 0, AfxSig_Create, AFX_HANDLER(int(LPCREATESTRUCT), OnCreate)},
#define ON_WM_SIZE() {WM_SIZE, 0, 0, 0, AfxSig_Size, AFX_HANDLER(void(UINT, int, int), OnSize)},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, AfxSig_Timer, AFX_HANDLER(void(UINT_PTR), OnTimer)},
#define ON_WM_ERASEBKGND() {WM_ERASEBKGND, 0, 0, 0, AfxSig_EraseBkgnd, AFX_HANDLER(BOOL(CDC*), OnEraseBkgnd)},
#define ON_WM_LBUTTONDOWN() {WM_LBUTTONDOWN, 0, 0, 0, AfxSig_Mouse, AFX_HANDLER(void(UINT, POINT), OnLButtonDown)},
#define ON_WM_LBUTTONUP() {WM_LBUTTONUP, 0, 0, 0, AfxSig_Mouse, AFX_HANDLER(void(UINT, POINT), OnLButtonUp)},
#define ON_WM_LBUTTONDBLCLK() \
  {WM_LBUTTONDBLCLK, 0, 0, 0, AfxSig_Mouse, AFX_HANDLER(void(UINT, POINT), OnLButtonDblClk)},
#define ON_WM_MOUSEMOVE() {WM_MOUSEMOVE, 0, 0, 0, AfxSig_Mouse, AFX_HANDLER(void(UINT, POINT), OnMouseMove)},
#define ON_WM_KEYDOWN() {WM_KEYDOWN, 0, 0, 0, AfxSig_Key, AFX_HANDLER(void(UINT, UINT, UINT), OnKeyDown)},
#define ON_WM_KEYUP() {WM_KEYUP, 0, 0, 0, AfxSig_Key, AFX_HANDLER(void(UINT, UINT, UINT), OnKeyUp)},
#define ON_WM_INITMENUPOPUP() \
  {WM_INITMENUPOPUP, 0, 0, 0, AfxSig_InitMenuPopup, AFX_HANDLER(void(HMENU, UINT, BOOL), OnInitMenuPopup)},
#define ON_WM_EXITMENULOOP() {WM_EXITMENULOOP, 0, 0, 0, AfxSig_Bool, AFX_HANDLER(void(BOOL), OnExitMenuLoop)},

#endif
