/*
 * Starts the application, opens the first document and cleans up at exit. InitInstance registers
 * the document template, sets up the viewer services and preferences, then opens the path from the
 * command line or falls back to a new document before showing the frame. The destructor of the
 * global theApp does the closing work after WinMain.
 */
#include "shell/app.h"

#include "platform/afx_dialog.h"
#include "platform/afx_doc.h"
#include "platform/ce_aygshell.h"
#include "shell/command_line.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "shell/host_services.h"
#include "shell/main_frame.h"
#include "shell/resource.h"
#include "shell/view.h"

// Built in this order before WinMain and destroyed in the reverse order after it.
CFile g_documentFile;
CString g_documentPath;
// Declared last, so its destructor runs while the file and path above still exist.
CPelixVizezoApp theApp;

BEGIN_MESSAGE_MAP(CPelixVizezoApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_COMMAND(ID_FILE_NEW, OnFileNewDocument)
END_MESSAGE_MAP()

CPelixVizezoApp::CPelixVizezoApp() : CWinApp(nullptr) {}

// The members outlive this body, so m_hostServices, which the viewer core holds by address, is
// still valid during ViewerShutdown.
CPelixVizezoApp::~CPelixVizezoApp() {
  RegisterFileAssociation(&m_preferences);
  EmptyPresentedImage();
  CloseDocumentFile();
  ViewerShutdown();
}

BOOL CPelixVizezoApp::InitInstance() {
  SHInitExtraControls();
  SetRegistryKey(L"Pelix Vizezo for WM5.0");
  CSingleDocTemplate* docTemplate =
      new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CPelixVizezoDoc), RUNTIME_CLASS(CMainFrame),
                             RUNTIME_CLASS(CPelixVizezoView));
  if (!docTemplate) return FALSE;
  AddDocTemplate(docTemplate);

  InitViewerServices(&m_hostServices);
  // Must precede the next two calls, which read the loaded values.
  LoadPreferences(&m_preferences);
  ViewerSetQuickDraw(static_cast<int32_t>(m_preferences.displayQuickDraw));
  RegisterFileAssociation(&m_preferences);

  CCommandLineArgs args;
  ParseCommandLine(&args, CString(m_lpCmdLine));
  CDocument* document = nullptr;
  // With MAX_PATH at 260, 259 units pass and 260 are refused.
  if (args.m_pdfName.GetLength() > kMaxDocumentPath) {
    // Longer than any path the system can open: refused before anything copies it.
    AfxMessageBox(L"There was an error opening this document. The path is too long.", MB_OK, 0);
  } else if (!args.m_pdfName.IsEmpty()) {
    document = OpenDocumentFile(args.m_pdfName);
  }
  // Reached with null when no path was given, it was too long, or opening failed.
  if (!document) OnFileNew();

  // Every window is checked: without a frame the program ends at once.
  if (!m_pMainWnd || !m_pMainWnd->m_hWnd) return FALSE;
  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

void CPelixVizezoApp::OnAppAbout() {
  CDialog about(IDD_ABOUTBOX);
  about.DoModal();
}

void CPelixVizezoApp::OnFileNewDocument() { OnFileNew(); }
