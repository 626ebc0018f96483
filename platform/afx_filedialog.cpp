/*
 * Shows the system's open or save dialog and keeps the chosen path, or lets an installed hook
 * answer in its place. The path member holds the suggested name until a choice replaces it.
 */
#include "platform/afx_filedialog.h"

#include <commdlg.h>

#include "platform/afx_app.h"
#include "platform/test_seam.h"
#include "platform/utf16.h"

CFileDialog::CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension, const wchar_t* fileName, DWORD flags,
                         const wchar_t* filter, CWnd* parent)
    : m_open(openFileDialog), m_defaultExtension(defaultExtension), m_filter(filter), m_flags(flags),
      m_parent(parent), m_path(fileName) {}

INT_PTR CFileDialog::DoModal() {
  if (const vz::FileDialogHook& hook = vz::GetFileDialogHook()) return hook(m_filter, &m_path);
  CString filter = m_filter;
  // Windows wants pieces ended by NUL and a further NUL after the last: "Text|*.txt" becomes
  // "Text", NUL, "*.txt", NUL, followed by the string's own terminator.
  filter += L"|";
  filter.Replace(L'|', L'\0');
  wchar_t path[MAX_PATH];
  // A suggested name that cannot be copied is dropped, and the dialog starts without one.
  if (!vz::Utf16CopyBounded(path, MAX_PATH, m_path)) path[0] = 0;
  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof(ofn);
  CWnd* owner = m_parent ? m_parent : AfxGetMainWnd();
  ofn.hwndOwner = owner ? owner->m_hWnd : nullptr;
  ofn.lpstrFilter = filter.IsEmpty() ? nullptr : static_cast<const wchar_t*>(filter);
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.Flags = m_flags | OFN_EXPLORER;
  ofn.lpstrDefExt = m_defaultExtension.IsEmpty() ? nullptr : static_cast<const wchar_t*>(m_defaultExtension);
  const BOOL ok = m_open ? GetOpenFileNameW(&ofn) : GetSaveFileNameW(&ofn);
  // Cancelling and a dialog failure look the same to the caller, and the path stays as it was.
  if (!ok) return IDCANCEL;
  m_path = path;
  return IDOK;
}
