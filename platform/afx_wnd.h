#ifndef VZ_PLATFORM_AFX_WND_H
#define VZ_PLATFORM_AFX_WND_H

// Windows of the class library subset: a CWnd wraps one window handle and
// dispatches its messages through the message maps; run-time class records make
// frames, views and documents by name of their class.

#include <windows.h>

#include "platform/afx_msgmap.h"
#include "platform/afx_string.h"

class CWnd;

// A class that the document template can create at run time.
struct CRuntimeClass {
  const char* m_lpszClassName;
  CCmdTarget* (*m_pfnCreateObject)();
  CCmdTarget* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

#define DECLARE_DYNCREATE(theClass)        \
 public:                                   \
  static const CRuntimeClass class##theClass; \
  static CCmdTarget* CreateObject();

#define IMPLEMENT_DYNCREATE(theClass)                                        \
  CCmdTarget* theClass::CreateObject() { return new theClass; }              \
  const CRuntimeClass theClass::class##theClass = {#theClass, &theClass::CreateObject};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }  // NOLINT
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The CWnd of a window that this library created or attached, or null.
  static CWnd* FromHandlePermanent(HWND window);
  BOOL Attach(HWND window);
  HWND Detach();

  // Creates the window with a class of this library (registered on first use)
  // or a system class; FALSE when the system refuses.
  virtual BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                        const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual void PostNcDestroy() {}

  // Thin wrappers over the system calls on m_hWnd.
  void SetWindowText(const wchar_t* text);
  void GetWindowText(CString& text) const;
  BOOL ShowWindow(int command);
  void UpdateWindow();
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void GetClientRect(RECT* rect) const;
  void GetWindowRect(RECT* rect) const;
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowVisible() const;
  CWnd* GetDlgItem(int id) const;  // attached wrapper or a temporary one
  HWND GetDlgItemHandle(int id) const { return ::GetDlgItem(m_hWnd, id); }
  CWnd* GetParent() const;
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc);
  BOOL KillTimer(UINT_PTR id);
  int MessageBox(const wchar_t* text, const wchar_t* caption = nullptr, UINT type = MB_OK);
  void SetFocus();

  // The window procedure's work: the message map first, then DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  LRESULT Default();

 protected:
  // TRUE when the message map handled the message (its result in *result).
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // The handler that derived classes chain to.
  void OnSize(UINT type, int cx, int cy);

  WNDPROC m_superWndProc = nullptr;  // set when a system class was subclassed
  UINT m_currentMessage = 0;
  WPARAM m_currentWParam = 0;
  LPARAM m_currentLParam = 0;

  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

// The window procedure of every window class this library registers.
LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Registers (once) a window class of this library with that name and class style.
const wchar_t* AfxRegisterWndClass(const wchar_t* name, UINT classStyle, HBRUSH background);

#endif
