/*
 * Runs modal dialogs from resource templates, moves values between controls and variables, and
 * wraps common controls as window messages. DoModal passes the dialog object to AfxDlgProc, which
 * attaches it at WM_INITDIALOG and then routes messages through its message map. UpdateData drives
 * DoDataExchange in either direction; the DDX and DDV helpers share one CDataExchange, whose
 * m_bFailed keeps OnOK from closing the dialog. When a test hook is set, a timer runs it inside
 * the modal loop.
 */
#include "platform/afx_dialog.h"

#include "platform/afx_app.h"
#include "platform/test_seam.h"
#include "platform/utf16.h"

namespace {

// A timer set once a modal dialog is initialised: it fires when the dialog's
// loop first finds its queue empty, so that a test hook runs inside the loop.
const UINT_PTR kRunHookTimer = 0x7A3F;

// The dialog whose window is being made, until WM_INITDIALOG attaches it.
thread_local CDialog* g_creatingDialog = nullptr;

CString ItemText(HWND item) {
  CString text;
  const int length = GetWindowTextLengthW(item);
  // One character more than the text, for the terminator that GetWindowTextW writes.
  wchar_t* buffer = text.GetBuffer(length + 1);
  GetWindowTextW(item, buffer, length + 1);
  text.ReleaseBuffer();
  return text;
}

// A whole decimal number with optional blanks around it; false for anything else.
bool ParseWhole(const wchar_t* text, long* value) {
  const wchar_t* end = nullptr;
  *value = vz::Utf16ToLong(text, &end);
  // No digits were read, as with an empty field.
  if (end == text) return false;
  while (*end == L' ' || *end == L'\t') ++end;
  // Something other than blanks after the number refuses the text: "12 " passes, "12a" does not.
  return *end == 0;
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int id) { return GetDlgItem(m_pDlgWnd->m_hWnd, id); }

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // The exchange runs again at each UpdateData, but a control needs attaching only once.
  if (control.m_hWnd) return;
  if (HWND item = dx->PrepareCtrl(id)) control.Attach(item);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND item = dx->PrepareCtrl(id);
  if (!item) return;
  if (dx->m_bSaveAndValidate) {
    value = ItemText(item);
  } else {
    SetWindowTextW(item, value);
  }
}

namespace {

// Shows value through format, or reads it back and checks its range. On a refusal value keeps what
// it had, the user gets a message and the focus returns to the field.
template <typename T>
void ExchangeNumber(CDataExchange* dx, int id, T& value, long minimum, long maximum, const wchar_t* format) {
  HWND item = dx->PrepareCtrl(id);
  if (!item) return;
  if (!dx->m_bSaveAndValidate) {
    CString text;
    text.Format(format, value);
    SetWindowTextW(item, text);
    return;
  }
  // After one failure the later number fields are skipped, so the user sees one message and the
  // focus stays on the first bad field.
  if (dx->m_bFailed) return;
  long parsed = 0;
  const CString text = ItemText(item);
  if (!ParseWhole(text, &parsed) || parsed < minimum || parsed > maximum) {
    AfxMessageBox(L"Please enter an integer.", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(item);
    dx->m_bFailed = TRUE;
    return;
  }
  value = static_cast<T>(parsed);
}

}  // namespace

// The lowest number accepted is -2147483647, one above the smallest int.
void DDX_Text(CDataExchange* dx, int id, int& value) {
  ExchangeNumber(dx, id, value, -0x7FFFFFFFL, 0x7FFFFFFFL, L"%d");
}

// The bounds are longs, 32 bits on Windows, so input is accepted from 0 to 2147483647 only.
void DDX_Text(CDataExchange* dx, int id, DWORD& value) { ExchangeNumber(dx, id, value, 0, 0x7FFFFFFFL, L"%u"); }

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND item = dx->PrepareCtrl(id);
  if (!item) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(SendMessageW(item, BM_GETCHECK, 0, 0));
  } else {
    SendMessageW(item, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

// value is the zero-based position of the checked button in its group. Saving gives -1 when none
// is checked, and loading -1 clears the group.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  if (!first) return;
  // The group runs from the first button to the next control that starts a group.
  HWND dialog = dx->m_pDlgWnd->m_hWnd;
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  HWND item = first;
  do {
    if (dx->m_bSaveAndValidate) {
      if (SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      SendMessageW(item, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
    // The search wraps round at the end of the group, so coming back to the first button ends the
    // loop.
    item = GetNextDlgGroupItem(dialog, item, FALSE);
  } while (item && item != first);
}

// Checks a value already exchanged, so it belongs after the DDX_Text call for the same variable.
// It does nothing while loading or after an earlier failure.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum) {
  if (!dx->m_bSaveAndValidate || dx->m_bFailed) return;
  if (value >= minimum && value <= maximum) return;
  CString message;
  message.Format(L"Please enter an integer between %d and %d.", minimum, maximum);
  AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
  dx->m_bFailed = TRUE;
}

// ---- CDialog ----

BEGIN_MESSAGE_MAP(CDialog, CWnd)
END_MESSAGE_MAP()

INT_PTR CDialog::DoModal() {
  HINSTANCE instance = AfxGetInstanceHandle();
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(m_nIDTemplate), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  const DLGTEMPLATE* dialogTemplate = loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
  // The same -1 that DialogBoxIndirectParamW returns when it cannot make the dialog.
  if (!dialogTemplate) return -1;
  HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  // Without a parent of its own the dialog is owned by the main window, which is then disabled
  // while the dialog runs.
  if (!parent && AfxGetMainWnd()) parent = AfxGetMainWnd()->m_hWnd;
  // Modal dialogs can nest, so the previous pointer is put back once this one has ended.
  CDialog* outer = g_creatingDialog;
  g_creatingDialog = this;
  const INT_PTR result = DialogBoxIndirectParamW(instance, dialogTemplate, parent, &AfxDlgProc,
                                                 reinterpret_cast<LPARAM>(this));
  g_creatingDialog = outer;
  // WM_NCDESTROY normally detaches the object already; this covers a handle that is still set.
  if (m_hWnd) Detach();
  return result;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  // TRUE lets the dialog manager set the focus to the first control; an override that sets it
  // itself returns FALSE.
  return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return !dx.m_bFailed;
}

void CDialog::OnOK() {
  // A refused field leaves the dialog open for correction.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(INT_PTR result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra) {
  // The message map goes first, so a handler mapped to IDOK or IDCANCEL replaces the default
  // below.
  if (CWnd::OnCmdMsg(id, code, extra)) return TRUE;
  if (code != CN_COMMAND || extra) return FALSE;
  if (id == IDOK) {
    OnOK();
    return TRUE;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  return FALSE;
}

// The dialog manager does the default work when the procedure returns FALSE.
LRESULT CDialog::DefWindowProc(UINT, WPARAM, LPARAM) { return 0; }

void CDialog::OnSize(UINT, int, int) {}

void CDialog::RunHook() {
  const vz::DialogHook& hook = vz::GetDialogHook();
  if (!hook) return;
  // A local copy, because the hook may close the dialog and so detach the object from its window.
  HWND window = m_hWnd;
  // The timer may come before the dialog loop has shown the dialog: show it
  // as the loop is about to.
  if (!::IsWindowVisible(window)) ::ShowWindow(window, SW_SHOWNORMAL);
  const INT_PTR result = hook(window, m_nIDTemplate);
  // A hook result of -1 leaves the dialog open; others end it with that result, unless the hook
  // has already destroyed the window.
  if (result != -1 && IsWindow(window)) ::EndDialog(window, result);
}

// Returns TRUE for a handled message and FALSE to let the dialog manager act. The exception is
// WM_INITDIALOG, where the return value decides about the focus.
INT_PTR CALLBACK AfxDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(window);
  if (message == WM_INITDIALOG) {
    CDialog* dialog = reinterpret_cast<CDialog*>(lParam);
    if (!dialog) dialog = g_creatingDialog;
    if (!dialog) return FALSE;
    // Must come before OnInitDialog, whose data exchange finds the controls through m_hWnd.
    dialog->Attach(window);
    const BOOL focus = dialog->OnInitDialog();
    if (vz::GetDialogHook()) ::SetTimer(window, kRunHookTimer, 1, nullptr);
    return focus;
  }
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no object is attached yet.
  if (!wnd) return FALSE;
  if (message == WM_TIMER && wParam == kRunHookTimer) {
    ::KillTimer(window, kRunHookTimer);
    static_cast<CDialog*>(wnd)->RunHook();
    return TRUE;
  }
  LRESULT result = 0;
  CDialog* dialog = static_cast<CDialog*>(wnd);
  // A handler can cause further messages to this dialog before it returns, so the outer message is
  // restored afterwards.
  const UINT savedMessage = dialog->m_currentMessage;
  dialog->m_currentMessage = message;
  const BOOL handled = dialog->OnWndMsg(message, wParam, lParam, &result);
  dialog->m_currentMessage = savedMessage;
  // The last message a window gets; the object lets go of the handle only after its handlers have
  // seen it.
  if (message == WM_NCDESTROY) dialog->Detach();
  if (!handled) return FALSE;
  // A dialog procedure's return value only says whether the message was handled; the sender gets
  // its result through DWLP_MSGRESULT.
  SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
  return TRUE;
}

// ---- Controls ----

int CComboBox::AddString(const wchar_t* text) {
  return static_cast<int>(::SendMessageW(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CComboBox::GetCount() const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0)); }
// CB_ERR, which is -1, when nothing is selected.
int CComboBox::GetCurSel() const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0)); }
// An index of -1 clears the selection.
int CComboBox::SetCurSel(int index) {
  return static_cast<int>(::SendMessageW(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0));
}
DWORD_PTR CComboBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(::SendMessageW(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(
      ::SendMessageW(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
// Selects the first item that begins with text, ignoring case. The search starts behind the item
// after and wraps round; -1 starts at the top.
int CComboBox::SelectString(int after, const wchar_t* text) {
  return static_cast<int>(
      ::SendMessageW(m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text)));
}
void CComboBox::GetLBText(int index, CString& text) const {
  const LRESULT length = ::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // CB_GETLBTEXTLEN answers CB_ERR for an index outside the list; the caller then gets an empty
  // string.
  if (length < 0) {
    text.Empty();
    return;
  }
  wchar_t* buffer = text.GetBuffer(static_cast<int>(length) + 1);
  ::SendMessageW(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer(static_cast<int>(length));
}

LONG CTabCtrl::InsertItem(int index, const wchar_t* text) {
  TCITEMW item = {};
  item.mask = TCIF_TEXT;
  // The structure serves reading and writing alike, hence the non-const pointer; inserting only
  // reads the text.
  item.pszText = const_cast<wchar_t*>(text);
  return static_cast<LONG>(
      ::SendMessageW(m_hWnd, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}
int CTabCtrl::GetCurSel() const { return static_cast<int>(::SendMessageW(m_hWnd, TCM_GETCURSEL, 0, 0)); }
// Returns the tab selected before, or -1. The control sends no TCN_SELCHANGE for this, so the
// caller must switch the page itself.
int CTabCtrl::SetCurSel(int index) {
  return static_cast<int>(::SendMessageW(m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(index), 0));
}
int CTabCtrl::GetItemCount() const { return static_cast<int>(::SendMessageW(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }

// mask says which of the other arguments the control uses: text counts only with TVIF_TEXT, data
// only with TVIF_PARAM.
HTREEITEM CTreeCtrl::InsertItem(UINT mask, const wchar_t* text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM data, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCTW insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = mask;
  insert.item.pszText = const_cast<wchar_t*>(text);
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  insert.item.state = state;
  insert.item.stateMask = stateMask;
  insert.item.lParam = data;
  return reinterpret_cast<HTREEITEM>(::SendMessageW(m_hWnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// code is a TVGN_ relation such as TVGN_CHILD or TVGN_NEXT; null means there is no such item.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  return reinterpret_cast<HTREEITEM>(::SendMessageW(m_hWnd, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  wchar_t buffer[512];
  // Leaves an empty string if the control does not fill the buffer.
  buffer[0] = 0;
  TVITEMW info = {};
  info.mask = TVIF_TEXT;
  info.hItem = item;
  info.pszText = buffer;
  // The limit includes the terminator, so longer item texts are cut to 511 characters.
  info.cchTextMax = 512;
  ::SendMessageW(m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
  return CString(buffer);
}
