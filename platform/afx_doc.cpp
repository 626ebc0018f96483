/*
 * Runs the single-document structure: the template makes a document and a frame, the frame makes
 * its view while its own window is being created, and the document lists its views. Commands enter
 * at the frame and go to the active view and its document before the frame and the application see
 * them. Teardown follows window destruction: closing a document destroys the frames of its views,
 * a view being destroyed leaves both document and frame, and views and frames then delete
 * themselves. Closing a document does not free it; the template deletes the one it holds.
 */
#include "platform/afx_doc.h"

#include <commctrl.h>

#include "platform/afx_app.h"
#include "platform/afx_file.h"

// ---- CDocument ----

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
END_MESSAGE_MAP()

CDocument::~CDocument() {
  // Views may outlive the document, and they test this pointer for null before routing commands to
  // it or leaving its list.
  for (int i = 0; i < m_viewList.GetSize(); ++i) m_viewList[i]->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument() {
  m_strPathName.Empty();
  return TRUE;
}

BOOL CDocument::OnOpenDocument(const wchar_t* path) {
  CFile file;
  // A null or empty path fails in Open as well. Denying write sharing also refuses a file that
  // another process holds open for writing.
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
    CString message;
    message.Format(L"Cannot open the file %s.", path ? path : L"");
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  file.Close();
  // Stored only after the check has passed, so a refused file leaves the earlier path in place.
  m_strPathName = path;
  return TRUE;
}

void CDocument::OnCloseDocument() {
  // Destroying the frames destroys the views, which leave the list themselves.
  while (m_viewList.GetSize() > 0) {
    // The size and the last view are read afresh on each pass, because destroying one frame can
    // remove several views.
    CView* view = m_viewList[m_viewList.GetSize() - 1];
    CFrameWnd* frame = view->GetParentFrame();
    if (frame && frame->m_hWnd) {
      frame->DestroyWindow();
    } else {
      // A view with no window gets no WM_DESTROY and so cannot leave by itself; without this call
      // the loop would not end.
      RemoveView(view);
    }
  }
}

void CDocument::OnFileClose() { OnCloseDocument(); }

void CDocument::AddView(CView* view) {
  m_viewList.Add(view);
  view->m_pDocument = this;
}

// Rebuilds the list without the view, keeping the order of the rest; a view that is not listed
// changes nothing. The back pointer is cleared only if it still names this document.
void CDocument::RemoveView(CView* view) {
  CArray<CView*, CView*> kept;
  for (int i = 0; i < m_viewList.GetSize(); ++i)
    if (m_viewList[i] != view) kept.Add(m_viewList[i]);
  m_viewList.RemoveAll();
  for (int i = 0; i < kept.GetSize(); ++i) m_viewList.Add(kept[i]);
  if (view->m_pDocument == this) view->m_pDocument = nullptr;
}

POSITION CDocument::GetFirstViewPosition() const {
  return m_viewList.GetSize() > 0 ? reinterpret_cast<POSITION>(static_cast<UINT_PTR>(1)) : nullptr;
}

// A position is the view's index plus one, which leaves null free to mean the end. With two views,
// position 1 gives view 0 and becomes 2, then 2 gives view 1 and becomes null. As positions are
// indexes, removing a view during the walk shifts the later ones.
CView* CDocument::GetNextView(POSITION& position) const {
  const int index = static_cast<int>(reinterpret_cast<UINT_PTR>(position)) - 1;
  if (index < 0 || index >= m_viewList.GetSize()) {
    position = nullptr;
    return nullptr;
  }
  position = index + 1 < m_viewList.GetSize() ? reinterpret_cast<POSITION>(static_cast<UINT_PTR>(index + 2)) : nullptr;
  return m_viewList[index];
}

// ---- CView ----

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_MESSAGE(WM_PAINT, OnPaintMessage)
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_MESSAGE(WM_PRINT, OnPrintClient)
  ON_MESSAGE(WM_DESTROY, OnDestroyMessage)
END_MESSAGE_MAP()

void CView::OnInitialUpdate() { Invalidate(TRUE); }

BOOL CView::PreCreateWindow(CREATESTRUCTW& cs) {
  // Without CS_DBLCLKS the window would receive no double-click messages.
  cs.lpszClass = AfxRegisterWndClass(L"VzView", CS_DBLCLKS, nullptr);
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return cs.lpszClass != nullptr;
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra) {
  if (CWnd::OnCmdMsg(id, code, extra)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra);
}

// The object goes with its window, so views must be allocated with new and not be used after their
// window is destroyed.
void CView::PostNcDestroy() { delete this; }

CFrameWnd* CView::GetParentFrame() const {
  for (HWND parent = ::GetParent(m_hWnd); parent; parent = ::GetParent(parent)) {
    // The first parent window that this library knows as a frame.
    CWnd* wnd = CWnd::FromHandlePermanent(parent);
    // The style test passes over child windows in between. The cast is unchecked and relies on a
    // view's top-level window being a CFrameWnd.
    if (wnd && (GetWindowLongW(parent, GWL_STYLE) & WS_CHILD) == 0) return static_cast<CFrameWnd*>(wnd);
  }
  return nullptr;
}

LRESULT CView::OnPaintMessage(WPARAM, LPARAM) {
  // BeginPaint and EndPaint run in this object's constructor and destructor; without them the area
  // would stay invalid and WM_PAINT would keep coming.
  CPaintDC dc(this);
  OnDraw(&dc);
  return 0;
}

LRESULT CView::OnPrintClient(WPARAM wParam, LPARAM) {
  CDC dc;
  // The device context belongs to the sender of the message and is only borrowed for the drawing.
  dc.Attach(reinterpret_cast<HDC>(wParam));
  OnDraw(&dc);
  dc.Detach();
  return 0;
}

LRESULT CView::OnDestroyMessage(WPARAM, LPARAM) {
  // The parent chain still exists during WM_DESTROY, so the frame can be found. Leaving the
  // document here is what lets the loop in OnCloseDocument finish.
  if (m_pDocument) m_pDocument->RemoveView(this);
  if (CFrameWnd* frame = GetParentFrame())
    if (frame->GetActiveView() == this) frame->SetActiveView(nullptr);
  return Default();
}

const SIZE CScrollView::sizeDefault = {0, 0};

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE&, const SIZE&) {
  m_nMapMode = mapMode;
  m_totalLog = total;
}

// ---- CFrameWnd ----

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_INITMENUPOPUP()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_CLOSE, OnCloseMessage)
  ON_MESSAGE(WM_DESTROY, OnDestroyMessage)
END_MESSAGE_MAP()

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW& cs) {
  // A system colour index plus one is the form in which Windows accepts a colour in place of a
  // background brush.
  cs.lpszClass = AfxRegisterWndClass(L"VzFrame", 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  // The handheld's frame has no caption or border of its own: the title shows
  // in the system's task bar.
  cs.style = WS_POPUP | WS_CLIPCHILDREN | (cs.style & WS_VISIBLE);
  return cs.lpszClass != nullptr;
}

BOOL CFrameWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  CString text;
  text.LoadString(resourceId);
  // The string resource holds several pieces separated by newlines; the first is the window title,
  // and a string without a newline is used whole.
  const int newline = text.Find(L'\n');
  const CString title = newline >= 0 ? text.Left(newline) : text;
  // The handheld's frame fills the screen between its task bar and menu bar.
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);
  // On a 240 by 320 screen this gives top 26 and bottom 294, a frame 268 pixels high.
  const RECT rect = {0, 26, cx, cy - 26};
  return CreateEx(0, nullptr, title, style, rect, parent, 0, context);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  CCreateContext* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  // Returning -1 from WM_CREATE makes Windows abandon the window, so a failed view makes the
  // creation of the frame fail too.
  if (!OnCreateClient(cs, context)) return -1;
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // A frame made without a context or view class is valid and simply has no view.
  if (!context || !context->m_pNewViewClass) return TRUE;
  CView* view = static_cast<CView*>(context->m_pNewViewClass->CreateObject());
  if (!view) return FALSE;
  // Joined before the window is created, so that GetDocument already works in handlers that run
  // during creation.
  if (context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(view);
  RECT client;
  GetClientRect(&client);
  if (!view->CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST, context)) {
    // A view whose window was never made is deleted here; one that was made
    // deletes itself when its window goes.
    if (view->GetDocument()) view->GetDocument()->RemoveView(view);
    delete view;
    return FALSE;
  }
  m_pViewActive = view;
  return TRUE;
}

// Stacks the toolbar and the view. In a client area 268 high with a visible bar of 26, the view
// starts at 26 and is 242 high; a hidden or absent bar leaves it the whole area.
void CFrameWnd::RecalcLayout() {
  RECT client;
  GetClientRect(&client);
  int top = client.top;
  HWND toolbar = ::GetDlgItem(m_hWnd, AFX_IDW_TOOLBAR);
  if (toolbar && ::IsWindowVisible(toolbar)) {
    ::SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    RECT bar;
    ::GetWindowRect(toolbar, &bar);
    top += bar.bottom - bar.top;
  }
  // Sizing can happen before the view exists or after it has gone, hence both tests.
  if (m_pViewActive && m_pViewActive->m_hWnd)
    m_pViewActive->MoveWindow(client.left, top, client.right - client.left, client.bottom - top, TRUE);
}

void CFrameWnd::OnSize(UINT, int, int) {
  Default();
  RecalcLayout();
}

CDocument* CFrameWnd::GetActiveDocument() const {
  return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

// The first handler that accepts the command ends the search, so a view or document can take over
// a command that the frame or application also handles.
BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra) {
  if (m_pViewActive && m_pViewActive->OnCmdMsg(id, code, extra)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(id, code, extra);
}

void CFrameWnd::OnInitMenuPopup(HMENU popup, UINT, BOOL system) {
  // The window menu belongs to the system and its items are not commands of the application.
  if (system || !popup) return;
  const int count = GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
    // TRUE selects the item by position, which matches the loop index and reaches items that have
    // no id of their own.
    if (!GetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &info)) continue;
    // Submenus, separators and items with id 0 have no command for an update handler to answer.
    if (info.hSubMenu || (info.fType & MFT_SEPARATOR) || info.wID == 0) continue;
    CCmdUI state;
    state.m_nID = info.wID;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_hMenu = popup;
    state.DoUpdate(this, TRUE);
  }
}

void CFrameWnd::UpdateToolBar(HWND toolbar) {
  const int count = static_cast<int>(::SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TBBUTTON button = {};
    if (!::SendMessageW(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button))) continue;
    if (button.fsStyle & BTNS_SEP) continue;
    CCmdUI state;
    state.m_nID = static_cast<UINT>(button.idCommand);
    state.m_nIndex = static_cast<UINT>(i);
    state.m_hToolBar = toolbar;
    state.DoUpdate(this, TRUE);
  }
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (HWND toolbar = ::GetDlgItem(m_hWnd, AFX_IDW_TOOLBAR)) UpdateToolBar(toolbar);
  return 0;
}

LRESULT CFrameWnd::OnCloseMessage(WPARAM, LPARAM) {
  CWinApp* app = AfxGetApp();
  CDocument* document = GetActiveDocument();
  // Other frames, and a main frame without a document, are destroyed directly below.
  if (document && app && app->m_pMainWnd == this) {
    // Closing the main frame closes its document, which destroys this frame
    // (and this object with it).
    HWND window = m_hWnd;
    document->OnCloseDocument();
    // Only the saved handle is used here, as this object may already be deleted. The window still
    // exists only if closing the document did not destroy it.
    if (IsWindow(window)) ::DestroyWindow(window);
    return 0;
  }
  DestroyWindow();
  return 0;
}

LRESULT CFrameWnd::OnDestroyMessage(WPARAM, LPARAM) {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // Only the main frame ends the message loop; the pointer is cleared because the object is
    // deleted soon after.
    app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
  return Default();
}

void CFrameWnd::PostNcDestroy() { delete this; }

// ---- CSingleDocTemplate ----

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                                       const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() { CloseAllDocuments(); }

void CSingleDocTemplate::CloseAllDocuments() {
  if (!m_pOnlyDoc) return;
  CDocument* document = m_pOnlyDoc;
  // Cleared before the close, so that code running during the teardown gets null from GetDocument
  // and not a dying document.
  m_pOnlyDoc = nullptr;
  document->OnCloseDocument();
  delete document;
}

// For "Title\nDoc\nFilter" and index 1, start is 6 and end is 9, which gives "Doc". The last piece
// runs to the end of the string, and an index past it gives an empty string.
CString CSingleDocTemplate::GetDocString(int index) const {
  CString text;
  text.LoadString(m_nIDResource);
  int start = 0;
  for (int i = 0; i < index; ++i) {
    const int newline = text.Find(L'\n', start);
    if (newline < 0) return CString();
    start = newline + 1;
  }
  const int end = text.Find(L'\n', start);
  return text.Mid(start, (end < 0 ? text.GetLength() : end) - start);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const wchar_t* path) {
  CDocument* document = m_pOnlyDoc;
  CFrameWnd* frame = nullptr;
  const bool made = document == nullptr;
  if (made) {
    document = static_cast<CDocument*>(m_pDocClass->CreateObject());
    if (!document) return nullptr;
    m_pOnlyDoc = document;
    frame = static_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = document;
    if (!frame || !frame->LoadFrame(m_nIDResource, WS_CLIPCHILDREN, nullptr, &context)) {
      // A frame whose window exists deletes itself when destroyed; one that
      // never got a window is deleted here.
      if (frame && !frame->m_hWnd) delete frame;
      m_pOnlyDoc = nullptr;
      document->OnCloseDocument();
      delete document;
      return nullptr;
    }
  }
  // An existing document is reused with its frame and view; if opening fails then, null is
  // returned but the document stays.
  const BOOL ok = path ? document->OnOpenDocument(path) : document->OnNewDocument();
  if (!ok) {
    if (made) {
      m_pOnlyDoc = nullptr;
      // Destroys the new frame through its view. The frame is not yet the main window at this
      // point, so its destruction does not quit the application.
      document->OnCloseDocument();
      delete document;
    }
    return nullptr;
  }
  if (made) {
    CWinApp* app = AfxGetApp();
    if (app && !app->m_pMainWnd) app->m_pMainWnd = frame;
    // Views get their initial update only now, when the document has its contents.
    POSITION position = document->GetFirstViewPosition();
    while (CView* view = document->GetNextView(position)) view->OnInitialUpdate();
    frame->RecalcLayout();
  }
  return document;
}
