#ifndef VZ_PLATFORM_AFX_FILEDIALOG_H
#define VZ_PLATFORM_AFX_FILEDIALOG_H

// The class library's file dialog over the system's open and save dialogs; the
// filter uses '|' between its pieces.

#include <windows.h>

#include "platform/afx_string.h"

class CWnd;

class CFileDialog {
 public:
  CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension = nullptr, const wchar_t* fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const wchar_t* filter = nullptr,
              CWnd* parent = nullptr);
  INT_PTR DoModal();
  CString GetPathName() const { return m_path; }

 private:
  BOOL m_open;
  CString m_defaultExtension;
  CString m_filter;  // with '|' as given
  DWORD m_flags;
  CWnd* m_parent;
  CString m_path;
};

#endif
