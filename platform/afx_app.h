#ifndef VZ_PLATFORM_AFX_APP_H
#define VZ_PLATFORM_AFX_APP_H

// The application object of the class library subset: WinMain with the
// handheld's single-instance check, the document templates, the registry key,
// and the message loop with idle updates of the command states.

#include <windows.h>

#include "platform/afx_array.h"
#include "platform/afx_string.h"
#include "platform/afx_wnd.h"

class CDocument;
class CSingleDocTemplate;

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const wchar_t* appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  virtual int Run();
  // Idle work after the queue empties; TRUE asks for more.
  virtual BOOL OnIdle(LONG count);
  virtual BOOL PreTranslateMessage(MSG* msg);

  void SetRegistryKey(const wchar_t* company);
  void AddDocTemplate(CSingleDocTemplate* docTemplate);
  CDocument* OpenDocumentFile(const wchar_t* path);
  void OnFileNew();

  HINSTANCE m_hInstance = nullptr;
  const wchar_t* m_lpCmdLine = L"";
  int m_nCmdShow = SW_SHOW;
  CWnd* m_pMainWnd = nullptr;
  CString m_appName;        // from the title string 57344 when none is given
  CString m_registryKey;    // "Software\<company>\<application>"
  CSingleDocTemplate* m_pDocTemplate = nullptr;

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
CWnd* AfxGetMainWnd();
// A message box over the main window with the application's name as caption.
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = 0);

// The class library's WinMain: single-instance check, InitInstance, Run.
int AfxWinMain(HINSTANCE instance, const wchar_t* commandLine, int show);

// Starting and stopping the application inside a test program.
namespace vz {

// The steps of AfxWinMain before the message loop: 0 when the application runs
// (its main window is up), -1 when another instance was brought forward, 1 when
// the application could not start. The single-instance check runs when asked.
int AfxStart(HINSTANCE instance, const wchar_t* commandLine, int show, bool checkInstance);
// AfxStart for a test program, without the single-instance check, so that one
// process may start the application again after AfxTestClose.
int AfxTestStart(const wchar_t* commandLine);
// Dispatches messages (with idle updates) for about ms milliseconds.
void AfxTestPump(DWORD ms);
// Closes the main window and runs the loop until the application quits; the
// exit code, or -2 when it did not quit within the time.
int AfxTestClose(DWORD ms = 5000);

// The single-instance check of AfxWinMain: true when another instance's window
// was found and brought forward (this instance then ends with -1).
bool AfxFindOtherInstance(int attempts, DWORD pauseMs);

}  // namespace vz

#endif
