/*
 * Opens and closes the PDF behind the single document, keeping the global file, the viewer core
 * and the view in step. The open command picks a path, closes the present document and passes the
 * path to OnOpenDocument. That opens the file, lets the core load it through the read callbacks,
 * asks for a password as long as the core wants one, and then resets the progress state and shows
 * the first page. The failures after the file is opened close it again.
 */
#include "shell/document.h"

#include "platform/afx_app.h"
#include "platform/afx_filedialog.h"
#include "platform/utf16.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/main_frame.h"
#include "shell/resource.h"
#include "shell/view.h"
#include "viewer/viewer.h"

IMPLEMENT_DYNCREATE(CPelixVizezoDoc)

BEGIN_MESSAGE_MAP(CPelixVizezoDoc, CDocument)
  ON_COMMAND(ID_FILE_OPEN_PDF, OnOpen)
  ON_COMMAND(ID_FILE_CLOSE_PDF, OnClose)
  ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE_PDF, OnUpdateClose)
  ON_COMMAND(IDT_FILE_OPEN, OnOpen)
END_MESSAGE_MAP()

namespace {

const wchar_t kNotSupported[] = L"Can't open it!File is not a supported file type or it has been damaged.";

}  // namespace

// For example, the unit 0x0141 becomes the byte 0x41.
int32_t PasswordBytes(const wchar_t* text, char (&bytes)[260]) {
  for (char& b : bytes) b = 0;
  const size_t units = vz::Utf16Length(text);
  // At most 259 units pass, so a zero byte follows the password in the buffer.
  if (units >= sizeof(bytes)) return 0;
  for (size_t i = 0; i < units; ++i) bytes[i] = static_cast<char>(text[i] & 0xFF);
  return static_cast<int32_t>(units);
}

BOOL CPelixVizezoDoc::OnNewDocument() { return CDocument::OnNewDocument() ? 1 : 0; }

CPelixVizezoView* CPelixVizezoDoc::FirstView() const {
  POSITION position = GetFirstViewPosition();
  return static_cast<CPelixVizezoView*>(GetNextView(position));
}

void CPelixVizezoDoc::OnOpen() {
  ViewerSetViewMode(ViewModeDocument);
  // The mode is set before the file dialog, so it also holds when the dialog is cancelled.
  if (CPelixVizezoView* view = FirstView()) view->m_documentMode = 1;
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"PDF Files (*.pdf)|*.pdf",
                     nullptr);
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  if (path.IsEmpty()) return;
  if (lstrcmpiW(path.Right(3), L"pdf") != 0) return;
  OnClose();
  OnOpenDocument(path);
}

void CPelixVizezoDoc::OnClose() {
  ViewerCloseDocument();
  CPelixVizezoView* view = FirstView();
  if (view) {
    if (CMainFrame* frame = static_cast<CMainFrame*>(view->GetParentFrame())) frame->SetTitleText(L"Pelix Vizezo");
  }
  CloseDocumentFile();
  if (view) InvalidateView(view, 0);
}

void CPelixVizezoDoc::OnUpdateClose(CCmdUI* state) { state->Enable(g_documentFileOpen != 0); }

BOOL CPelixVizezoDoc::OnOpenDocument(const wchar_t* path) {
  // A failure here returns before this method has touched the open file or the core's document.
  if (!CDocument::OnOpenDocument(path)) return FALSE;
  CloseDocumentFile();
  ViewerCloseDocument();
  // Exclusive sharing makes the open fail when the file is in use elsewhere in a conflicting way.
  if (!g_documentFile.Open(path, CFile::modeRead | CFile::shareExclusive)) {
    AfxMessageBox(L"There was an error opening this document. Sharing violation!", MB_OK, 0);
    return FALSE;
  }
  // Must be set before the core loads, because ReadDocument and SeekDocument return 0 while the
  // flag is clear.
  g_documentFileOpen = 1;
  int32_t result = ViewerOpenDocument(nullptr, 0);
  // Result 3 asks for a password and 0 means loaded. A wrong password gives 3 again and brings up
  // a new, empty dialog; another result ends the attempt inside the loop.
  while (result == 3) {
    CApp_Password dialog;
    if (dialog.DoModal() != IDOK) {
      CloseDocumentFile();
      return FALSE;
    }
    char bytes[260];
    const int32_t length = PasswordBytes(dialog.m_password, bytes);
    result = ViewerOpenDocument(bytes, length);
    if (result != 0 && result != 3) {
      CloseDocumentFile();
      AfxMessageBox(L"Please enter password!", MB_OK, 0);
      return FALSE;
    }
  }
  if (result == -1) {
    CloseDocumentFile();
    AfxMessageBox(L"File can't open!", MB_OK, 0);
    return FALSE;
  }
  if (result != 0) {
    CloseDocumentFile();
    AfxMessageBox(kNotSupported, MB_OK, 0);
    return FALSE;
  }
  // Reached after a successful load, so a failed open leaves the path and progress values as they
  // were.
  g_documentPath = path;
  g_parsing = 1;
  g_progressWidth = 0;
  g_progressFull = 0;
  // Drops the previous document's image so that it cannot be painted for the new one.
  EmptyPresentedImage();
  g_documentFileOpen = 1;
  if (CPelixVizezoView* view = FirstView()) ShowPage(view, 0);
  return TRUE;
}
