/*
 * Handles the view's window messages: it paints a flat background, passes size changes to the
 * viewer core and runs the preferences dialog. Two free functions repaint the view and change the
 * page. InvalidateView passes its rectangle on through g_presentedImage, and ShowPage reads the
 * page number back from the viewer after the jump.
 */
#include "shell/view.h"

#include "platform/afx_app.h"
#include "shell/app.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/main_frame.h"
#include "shell/resource.h"
#include "viewer/viewer.h"

IMPLEMENT_DYNCREATE(CPelixVizezoView)

BEGIN_MESSAGE_MAP(CPelixVizezoView, CScrollView)
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_COMMAND(ID_OPTIONS_PREFERENCES, OnPreferences)
END_MESSAGE_MAP()

namespace {

// The view's background without a document (red 0xBE, green 0xBE, blue 0xC2).
const COLORREF kBackground = 0xFFC2BEBE;

}  // namespace

BOOL CPelixVizezoView::PreCreateWindow(CREATESTRUCTW& cs) { return CView::PreCreateWindow(cs) ? 1 : 0; }

void CPelixVizezoView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  const SIZE total = {100, 100};
  SetScrollSizes(MM_TEXT, total);
}

// Nothing is erased here; in mode 1 the fill in OnDraw covers the whole client area instead.
BOOL CPelixVizezoView::OnEraseBkgnd(CDC*) { return 0; }

void CPelixVizezoView::OnDraw(CDC* dc) {
  if (m_documentMode != 1) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, kBackground);
}

void CPelixVizezoView::OnSize(UINT type, int cx, int cy) {
  // Orientation comes from the screen, not from the view: 1080 by 1920 gives 1, a square screen 0.
  m_portrait = GetSystemMetrics(SM_CXSCREEN) < GetSystemMetrics(SM_CYSCREEN);
  ViewerSetViewSize(cx, cy);
  m_viewWidth = cx;
  m_viewHeight = cy;
  CWnd::OnSize(type, cx, cy);
}

void CPelixVizezoView::OnPreferences() {
  CApp_Preferences dialog(&theApp.m_preferences);
  if (dialog.DoModal() == IDOK) {
    SavePreferences(&theApp.m_preferences);
    ViewerSetQuickDraw(static_cast<int32_t>(theApp.m_preferences.displayQuickDraw));
  }
}

void InvalidateView(CPelixVizezoView* view, int flag) {
  if (flag != 0 || !view || !view->m_hWnd) return;
  RECT client;
  view->GetClientRect(&client);
  view->InvalidateRect(nullptr, FALSE);
  g_presentedImage.left = client.left;
  g_presentedImage.top = client.top;
  g_presentedImage.right = client.right;
  g_presentedImage.bottom = client.bottom;
}

void ShowPage(CPelixVizezoView* view, int index) {
  ViewerGotoPage(index);
  CString title;
  // Page indexes start at 0, so page 0 of 12 shows as [1/12].
  title.Format(L"[%d/%d]Pelix Vizezo", ViewerGetCurrentPage() + 1, ViewerGetPageCount());
  // At start-up the frame is not the main window yet: take it from the view.
  if (CMainFrame* frame = static_cast<CMainFrame*>(view->GetParentFrame())) frame->SetTitleText(title);
}
