// The application started inside the test program: the frame with its menu bar,
// menu and toolbar, full screen, the command line, and closing.
//
// tools/shell_tests.sh runs every test in a process of its own; a test starts
// the application and closes it again.
#include "tests/support/winelib_gtest.h"

#include <windows.h>
#include <commctrl.h>

#include "platform/afx_app.h"
#include "platform/ce_aygshell.h"
#include "shell/app.h"
#include "shell/globals.h"
#include "shell/main_frame.h"
#include "shell/resource.h"
#include "tests/shell/shell_test_support.h"
#include "viewer/viewer.h"

namespace vz_test {
namespace {

CMainFrame* Frame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }

RECT WindowRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

void ExpectRect(HWND window, int left, int top, int right, int bottom) {
  const RECT r = WindowRect(window);
  EXPECT_EQ(left, r.left);
  EXPECT_EQ(top, r.top);
  EXPECT_EQ(right, r.right);
  EXPECT_EQ(bottom, r.bottom);
}

std::string MenuText(HMENU menu, int index) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, static_cast<UINT>(index), text, 128, MF_BYPOSITION);
  return Utf8(text);
}

// The item's state after the frame ran the pop-up's update handlers.
UINT ItemState(HMENU popup, UINT id) { return GetMenuState(popup, id, MF_BYCOMMAND); }

TEST(App, StartsWithFrameMenuBarAndToolbarAndCloses) {
  ClearShellRegistry();
  MessageBoxRecorder boxes;
  ASSERT_EQ(0, vz::AfxTestStart(L""));
  vz::AfxTestPump(200);
  CMainFrame* frame = Frame();
  ASSERT_NE(nullptr, frame);
  HWND frameWindow = frame->m_hWnd;
  EXPECT_TRUE(IsWindowVisible(frameWindow));
  EXPECT_EQ("PelixVizezo", WindowText(frameWindow));
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);
  ExpectRect(frameWindow, 0, 26, cx, cy - 26);
  EXPECT_TRUE(boxes.texts.empty());

  // The command bar: the frame's toolbar child with the eight buttons.
  HWND bar = frame->m_wndCommandBar.m_hWnd;
  ASSERT_NE(nullptr, bar);
  EXPECT_EQ(0xE800, GetDlgCtrlID(bar));
  EXPECT_EQ(frameWindow, GetParent(bar));
  EXPECT_EQ(static_cast<LONG>(WS_CHILD | WS_VISIBLE), GetWindowLongW(bar, GWL_STYLE) & (WS_CHILD | WS_VISIBLE));
  ASSERT_EQ(8, frame->m_wndCommandBar.GetButtonCount());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<UINT>(IDT_FILE_OPEN + i), frame->m_wndCommandBar.GetItemID(i));
  // The idle update: Open has its handler in the document; the view's buttons
  // have none yet and stay disabled.
  EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONENABLED, IDT_FILE_OPEN, 0));
  for (UINT id = IDT_PAGE_PREV; id <= IDT_PAGE_MINIMAP; ++id) EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONENABLED, id, 0)) << id;

  // The menu bar along the bottom with its one "Menu" soft key.
  HWND menuBar = SHFindMenuBar(frameWindow);
  ASSERT_NE(nullptr, menuBar);
  EXPECT_EQ(frameWindow, GetWindow(menuBar, GW_OWNER));
  EXPECT_TRUE(IsWindowVisible(menuBar));
  ExpectRect(menuBar, 0, cy - 26, cx, cy);
  HWND softKeys = GetWindow(menuBar, GW_CHILD);
  ASSERT_NE(nullptr, softKeys);
  ASSERT_EQ(1, SendMessageW(softKeys, TB_BUTTONCOUNT, 0, 0));
  TBBUTTON key = {};
  SendMessageW(softKeys, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&key));
  EXPECT_EQ(IDM_MENU, key.idCommand);
  wchar_t caption[32] = {};
  SendMessageW(softKeys, TB_GETBUTTONTEXTW, IDM_MENU, reinterpret_cast<LPARAM>(caption));
  EXPECT_EQ("Menu", Utf8(caption));

  // The menu behind it.
  HMENU menu = GetSubMenu(frame->m_wndCommandBar.GetMenu(), 0);
  ASSERT_NE(nullptr, menu);
  const char* items[] = {"File", "Zoom", "View", "Go to", "Options", "About", "Exit"};
  ASSERT_EQ(7, GetMenuItemCount(menu));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(items[i], MenuText(menu, i));
  HMENU file = GetSubMenu(menu, 0);
  SendMessageW(frameWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
  EXPECT_EQ(1, frame->m_menuOpen);
  EXPECT_EQ(0u, ItemState(file, ID_FILE_OPEN_PDF) & MF_GRAYED);
  EXPECT_NE(0u, ItemState(file, ID_FILE_CLOSE_PDF) & MF_GRAYED);  // no document open
  SendMessageW(frameWindow, WM_EXITMENULOOP, TRUE, 0);
  EXPECT_EQ(0, frame->m_menuOpen);
  HMENU view = GetSubMenu(menu, 2);
  SendMessageW(frameWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 2);
  EXPECT_NE(0u, ItemState(view, ID_VIEW_MINIMAP) & MF_CHECKED);
  EXPECT_EQ(0u, ItemState(view, ID_VIEW_FULLSCREEN) & MF_GRAYED);
  SendMessageW(frameWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  EXPECT_EQ(0u, ItemState(menu, ID_APP_ABOUT_BOX) & MF_GRAYED);
  EXPECT_EQ(0u, ItemState(menu, ID_APP_EXIT_DOCUMENT) & MF_GRAYED);
  SendMessageW(frameWindow, WM_EXITMENULOOP, TRUE, 0);

  // Full screen on (the command), on again (nothing), off.
  SendMessageW(frameWindow, WM_COMMAND, ID_VIEW_FULLSCREEN, 0);
  EXPECT_EQ(1, frame->m_fullScreen);
  ExpectRect(frameWindow, 0, 0, cx, cy);
  EXPECT_FALSE(IsWindowVisible(menuBar));
  EXPECT_EQ(menuBar, frame->m_menuBarWindow);
  EXPECT_EQ(0x2Au, vz::LastFullScreenRequest().state);
  EXPECT_EQ(0, SetFullScreen(frame, 1));
  EXPECT_NE(0, SetFullScreen(frame, 0));
  EXPECT_EQ(0, frame->m_fullScreen);
  ExpectRect(frameWindow, 0, 26, cx, cy - 26);
  EXPECT_TRUE(IsWindowVisible(menuBar));
  EXPECT_EQ(0x15u, vz::LastFullScreenRequest().state);

  // The empty view paints its background, seen through the test seam's picture.
  ASSERT_TRUE(vz::CaptureClientToPng(frameWindow, "frame.png"));
  const Picture picture = ReadPicture("frame.png");
  ASSERT_EQ(cx, picture.width);
  RECT barRect = WindowRect(bar);
  EXPECT_EQ(0xBEBEC2u, picture.At(cx / 2, picture.height / 2));
  EXPECT_EQ(0xBEBEC2u, picture.At(2, barRect.bottom - barRect.top + 2));
  EXPECT_NE(0xBEBEC2u, picture.At(2, 2));  // the toolbar lies over the view

  EXPECT_EQ(0, vz::AfxTestClose());
  EXPECT_EQ(nullptr, theApp.m_pMainWnd);
  EXPECT_FALSE(IsWindow(frameWindow));
  EXPECT_FALSE(IsWindow(menuBar));
}

TEST(App, ExitClosesTheDocumentAndEndsTheProgram) {
  ClearShellRegistry();
  ASSERT_EQ(0, vz::AfxTestStart(L""));
  HWND frameWindow = Frame()->m_hWnd;
  PostMessageW(frameWindow, WM_COMMAND, ID_APP_EXIT_DOCUMENT, 0);
  vz::AfxTestPump(300);
  EXPECT_FALSE(IsWindow(frameWindow));
  EXPECT_EQ(nullptr, theApp.m_pMainWnd);
  // The association is written at start when FilePdf is set (the default).
  EXPECT_EQ("radodado", RegistryText(HKEY_CLASSES_ROOT, L".pdf"));
}

TEST(App, CommandLineCases) {
  ClearShellRegistry();
  const std::string corpus = std::string(VZ_CORPUS_DIR) + "/debian/alqalam/lasthafs.pdf";
  FILE* notPdf = fopen("not a pdf.pdf", "wb");
  ASSERT_NE(nullptr, notPdf);
  fputs("just some text\n", notPdf);
  fclose(notPdf);
  // Copies of a small PDF under names with a blank and in upper case.
  const CString plain = WinePath(std::string(VZ_TEST_DATA_DIR) + "/crypto/plain.pdf");
  ASSERT_TRUE(CopyFileW(plain, L"with blanks.pdf", FALSE));
  ASSERT_TRUE(CopyFileW(plain, L"x.PDF", FALSE));
  CString longName = L"\"Z:\\";
  for (int i = 0; i < 300; ++i) longName += L'a';
  longName += L".pdf\"";
  struct Case {
    CString line;
    const char* message;  // the one message box expected, or null for none
    bool documentOpen;
  } cases[] = {
      {L"", nullptr, false},
      {L"notes.txt", nullptr, false},
      {L"Z:\\no\\such\\file.pdf", "Cannot open the file Z:\\no\\such\\file.pdf.", false},
      {L"\"not a pdf.pdf\"", "Can't open it!File is not a supported file type or it has been damaged.", false},
      {longName, "There was an error opening this document. The path is too long.", false},
      {CString(L"\"") + static_cast<const wchar_t*>(WinePath(corpus)) + L"\"", nullptr, true},
      {L"\"with blanks.pdf\"", nullptr, true},
      {L"-p 3 x.PDF", nullptr, true},           // the page is ignored
      {L"-b x.PDF", nullptr, false},            // only the value of -b
      {L"missing.pdf x.PDF", nullptr, true},    // the second name wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.line).substr(0, 80));
    MessageBoxRecorder boxes;
    ASSERT_EQ(0, vz::AfxTestStart(c.line));
    vz::AfxTestPump(50);
    if (c.message) {
      ASSERT_EQ(1u, boxes.texts.size());
      EXPECT_EQ(c.message, boxes.texts[0]);
    } else {
      EXPECT_TRUE(boxes.texts.empty()) << (boxes.texts.empty() ? "" : boxes.texts[0]);
    }
    // A failed open leaves the window with an empty document.
    ASSERT_NE(nullptr, Frame());
    EXPECT_TRUE(IsWindowVisible(Frame()->m_hWnd));
    EXPECT_EQ(c.documentOpen ? 1 : 0, g_documentFileOpen);
    if (c.documentOpen) {
      EXPECT_EQ("[1/" + std::to_string(ViewerGetPageCount()) + "]Pelix Vizezo", WindowText(Frame()->m_hWnd));
      EXPECT_GT(ViewerGetPageCount(), 0);
    } else {
      EXPECT_EQ("PelixVizezo", WindowText(Frame()->m_hWnd));
    }
    EXPECT_EQ(0, vz::AfxTestClose());
    // What the program's exit does after that: the file is closed.
    CloseDocumentFile();
    ViewerCloseDocument();
  }
  DeleteFileW(L"not a pdf.pdf");
  DeleteFileW(L"with blanks.pdf");
  DeleteFileW(L"x.PDF");
}

// The window class that the hook refuses, as a system out of window memory would.
const wchar_t* g_refusedClass = nullptr;

LRESULT CALLBACK RefuseWindows(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const CBT_CREATEWNDW* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
    const wchar_t* name = create->lpcs->lpszClass;
    if (!IS_INTRESOURCE(name) && lstrcmpiW(name, g_refusedClass) == 0) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(App, WithoutItsWindowsTheProgramEndsAtOnce) {
  ClearShellRegistry();
  MessageBoxRecorder boxes;
  for (const wchar_t* name : {L"VzFrame", L"VzView", L"VzMenuBar", L"ToolbarWindow32"}) {
    SCOPED_TRACE(Utf8(name));
    g_refusedClass = name;
    HHOOK hook = SetWindowsHookExW(WH_CBT, &RefuseWindows, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    const DWORD start = GetTickCount();
    EXPECT_EQ(1, vz::AfxTestStart(L""));
    EXPECT_LT(GetTickCount() - start, 5000u);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(nullptr, theApp.m_pMainWnd);
  }
  // Nothing half made stays behind: the next start works.
  ASSERT_EQ(0, vz::AfxTestStart(L""));
  EXPECT_EQ(0, vz::AfxTestClose());
}

}  // namespace
}  // namespace vz_test
