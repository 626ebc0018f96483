#ifndef VZ_PLATFORM_AFX_DIALOG_H
#define VZ_PLATFORM_AFX_DIALOG_H

// Modal dialogs of the class library subset with data exchange and validation,
// and the wrappers of the controls the dialogs hold.

#include <windows.h>
#include <commctrl.h>

#include "platform/afx_string.h"
#include "platform/afx_wnd.h"

class CDialog;

// One pass of data exchange: controls to members (save) or back.
class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CDialog* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
  BOOL m_bFailed = FALSE;  // a value was refused (the message has been shown)
  HWND PrepareCtrl(int id);
};

void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, DWORD& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}
  // Runs the dialog until it ends; its result, or -1 when it cannot be made.
  virtual INT_PTR DoModal();
  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(CDataExchange*) {}
  virtual void OnOK();
  virtual void OnCancel();
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  void EndDialog(INT_PTR result);
  UINT GetTemplateId() const { return m_nIDTemplate; }

  // Handhelds make dialogs full screen at start; a dialog may turn that off.
  BOOL m_bFullScreen = TRUE;

 protected:
  BOOL OnCmdMsg(UINT id, int code, void* extra) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy);
  // Hands the shown dialog to the test seam's dialog hook.
  void RunHook();

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;
  friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

INT_PTR CALLBACK AfxDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class CButton : public CWnd {
 public:
  int GetCheck() const { return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0)); }
  void SetCheck(int check) { ::SendMessageW(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0); }
};

class CEdit : public CWnd {};
class CStatic : public CWnd {};

class CComboBox : public CWnd {
 public:
  int AddString(const wchar_t* text);
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  int SelectString(int after, const wchar_t* text);
  void GetLBText(int index, CString& text) const;
};

class CTabCtrl : public CWnd {
 public:
  LONG InsertItem(int index, const wchar_t* text);
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetItemCount() const;
};

class CTreeCtrl : public CWnd {
 public:
  HTREEITEM InsertItem(UINT mask, const wchar_t* text, int image, int selectedImage, UINT state, UINT stateMask,
                       LPARAM data, HTREEITEM parent, HTREEITEM after);
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  CString GetItemText(HTREEITEM item) const;
};

#endif
