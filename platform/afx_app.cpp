#include "platform/afx_app.h"

#include "platform/afx_doc.h"
#include "platform/ce_system.h"
#include "platform/test_seam.h"
#include "platform/utf16.h"

namespace {

CWinApp* g_app = nullptr;

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const wchar_t* appName) {
  if (appName) m_appName = appName;
  g_app = this;
}

CWinApp::~CWinApp() {
  delete m_pDocTemplate;
  m_pDocTemplate = nullptr;
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  // The window under the message, then its parents, may take it first.
  for (HWND window = msg->hwnd; window; window = GetParent(window)) {
    CWnd* wnd = CWnd::FromHandlePermanent(window);
    if (wnd && wnd->PreTranslateMessage(msg)) return TRUE;
  }
  return FALSE;
}

BOOL CWinApp::OnIdle(LONG count) {
  if (count == 0 && m_pMainWnd && m_pMainWnd->m_hWnd) {
    m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  }
  return FALSE;
}

int CWinApp::Run() {
  MSG msg;
  LONG idleCount = 0;
  for (;;) {
    while (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) break;
    }
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    if (!PreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    idleCount = 0;
  }
  ExitInstance();
  return static_cast<int>(msg.wParam);
}

void CWinApp::SetRegistryKey(const wchar_t* company) {
  m_registryKey = L"Software\\";
  m_registryKey += company;
  m_registryKey += L"\\";
  m_registryKey += m_appName;
}

void CWinApp::AddDocTemplate(CSingleDocTemplate* docTemplate) {
  delete m_pDocTemplate;
  m_pDocTemplate = docTemplate;
}

CDocument* CWinApp::OpenDocumentFile(const wchar_t* path) {
  return m_pDocTemplate ? m_pDocTemplate->OpenDocumentFile(path) : nullptr;
}

void CWinApp::OnFileNew() {
  if (m_pDocTemplate) m_pDocTemplate->OpenDocumentFile(nullptr);
}

CWinApp* AfxGetApp() { return g_app; }
HINSTANCE AfxGetInstanceHandle() {
  return g_app && g_app->m_hInstance ? g_app->m_hInstance : GetModuleHandleW(nullptr);
}
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

int AfxMessageBox(const wchar_t* text, UINT type, UINT) {
  CWnd* main = AfxGetMainWnd();
  const wchar_t* caption = g_app && !g_app->m_appName.IsEmpty() ? static_cast<const wchar_t*>(g_app->m_appName)
                                                                 : L"";
  return vz::ShowMessageBox(main ? main->m_hWnd : nullptr, text, caption, type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
  CString text;
  text.LoadString(stringId);
  return AfxMessageBox(text, type, helpId);
}

namespace vz {
namespace {

struct InstanceSearch {
  const wchar_t* ownPath;
  DWORD ownProcess;
  HWND found;
};

BOOL CALLBACK FindInstanceWindow(HWND window, LPARAM param) {
  InstanceSearch* search = reinterpret_cast<InstanceSearch*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // Only a window of another process whose program path reads as ours: a path
  // that cannot be read never matches, and so never picks another program.
  if (process == 0 || process == search->ownProcess) return TRUE;
  wchar_t path[MAX_PATH];
  if (!CeGetProcessModulePath(process, path, MAX_PATH)) return TRUE;
  if (Utf16CompareNoCase(path, search->ownPath) != 0) return TRUE;
  // The instance's main frame: shown, and owned by no other window (the menu
  // bar is owned by the frame; the system's hidden helper windows are not shown).
  if (GetWindow(window, GW_OWNER) != nullptr || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// The class library's application name: the title string, else the program's file name.
void DefaultAppName(CWinApp* app) {
  if (!app->m_appName.IsEmpty()) return;
  if (app->m_appName.LoadString(AFX_IDS_APP_TITLE)) return;
  app->m_appName = L"Application";
}

}  // namespace

bool AfxFindOtherInstance(int attempts, DWORD pauseMs) {
  wchar_t path[MAX_PATH];
  if (!CeGetModuleFileNameW(nullptr, path, MAX_PATH)) return false;
  wchar_t mutexName[MAX_PATH];
  for (int i = 0;; ++i) {
    mutexName[i] = path[i] == L'\\' ? L'/' : path[i];
    if (!path[i]) break;
  }
  HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName);
  if (!mutex) return false;
  bool found = false;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    HANDLE thread = GetCurrentThread();
    const int priority = CeGetThreadPriority(thread);
    for (int attempt = 0; attempt < attempts; ++attempt) {
      InstanceSearch search = {path, GetCurrentProcessId(), nullptr};
      EnumWindows(&FindInstanceWindow, reinterpret_cast<LPARAM>(&search));
      if (search.found) {
        CeSetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(search.found) | 1));
        found = true;
        break;
      }
      CeSetThreadPriority(thread, kCeThreadPriorityIdle);
      Sleep(pauseMs);
      CeSetThreadPriority(thread, priority);
    }
  }
  // The handle stays open, so the name stays taken while this instance runs.
  ReleaseMutex(mutex);
  return found;
}

int AfxStart(HINSTANCE instance, const wchar_t* commandLine, int show, bool checkInstance) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->m_hInstance = instance;
  app->m_lpCmdLine = commandLine ? commandLine : L"";
  app->m_nCmdShow = show;
  DefaultAppName(app);
  // On the handheld a second start brings the running instance forward.
  if (checkInstance && CeIsPocketPC() && AfxFindOtherInstance(40, 250)) return -1;
  // An application that could not make its main window ends at once.
  if (!app->InitInstance() || !app->m_pMainWnd) {
    app->ExitInstance();
    return 1;
  }
  return 0;
}

int AfxTestStart(const wchar_t* commandLine) {
  return AfxStart(GetModuleHandleW(nullptr), commandLine, SW_SHOW, false);
}

namespace {

// Dispatches what waits in the queue; true (with the code) when WM_QUIT came.
bool DispatchWaiting(CWinApp* app, int* exitCode, bool* any) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    *any = true;
    if (msg.message == WM_QUIT) {
      *exitCode = static_cast<int>(msg.wParam);
      return true;
    }
    if (!app || !app->PreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return false;
}

}  // namespace

void AfxTestPump(DWORD ms) {
  CWinApp* app = AfxGetApp();
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    bool any = false;
    int exitCode = 0;
    if (DispatchWaiting(app, &exitCode, &any)) {
      PostQuitMessage(exitCode);  // left for AfxTestClose
      return;
    }
    if (!any) {
      if (app) app->OnIdle(0);
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }
}

int AfxTestClose(DWORD ms) {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->PostMessage(WM_CLOSE);
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    bool any = false;
    int exitCode = 0;
    if (DispatchWaiting(app, &exitCode, &any)) {
      if (app) app->ExitInstance();
      return exitCode;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return -2;
}

}  // namespace vz

int AfxWinMain(HINSTANCE instance, const wchar_t* commandLine, int show) {
  const int started = vz::AfxStart(instance, commandLine, show, true);
  if (started != 0) return started;
  return AfxGetApp()->Run();
}
