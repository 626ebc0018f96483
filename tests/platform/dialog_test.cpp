// Modal dialogs with data exchange and validation, answered through the
// dialog hook (on the find-start template of the program's resources).
#include "tests/support/winelib_gtest.h"

#include <windows.h>

#include <string>

#include "platform/afx_dialog.h"
#include "platform/test_seam.h"
#include "platform/utf16.h"

namespace {

const UINT kFindStart = 146;

// DoDataExchange is the one place that ties members to controls, and it serves both directions: it
// fills the controls when the dialog opens and reads them back when the dialog is accepted. The
// initial values below are the ones the hook looks for first.
class ExchangeDialog : public CDialog {
 public:
  ExchangeDialog() : CDialog(kFindStart) {}
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 1026, text);
    // The member is a zero-based position in the radio group that starts at 1027, so 1 checks
    // button 1028, and checking 1029 comes back as 2.
    DDX_Radio(dx, 1027, from);
    DDX_Text(dx, 1031, fromPage);
    DDX_Text(dx, 1032, toPage);
    // This tests the member, not the control, so it must come after the DDX_Text that reads
    // control 1032 into toPage.
    DDV_MinMaxInt(dx, static_cast<int>(toPage), 0, 500);
    DDX_Check(dx, 1034, exact);
    DDX_Control(dx, 58634, findButton);
  }
  CString text = L"needle";
  int from = 1;
  DWORD fromPage = 3;
  DWORD toPage = 9;
  int exact = 1;
  CButton findButton;
};

// Text longer than 63 characters is cut, and an item that does not exist reads as an empty string
// because the buffer starts zeroed.
std::string ItemText(HWND dialog, int id) {
  wchar_t buffer[64] = {};
  GetDlgItemTextW(dialog, id, buffer, 64);
  char narrow[64];
  vz::Utf16ToUtf8(buffer, narrow, sizeof(narrow));
  return narrow;
}

TEST(DialogExchange, ValuesGoInAndComeBackAndBadInputKeepsTheDialogOpen) {
  std::vector<std::string> messages;
  // Stands in for the user at each message box, so that nothing waits for a click, and keeps the
  // texts for comparison after the dialog ends.
  vz::SetMessageBoxHook([&messages](const wchar_t* text, UINT) {
    char narrow[128];
    vz::Utf16ToUtf8(text, narrow, sizeof(narrow));
    messages.push_back(narrow);
    return IDOK;
  });
  ExchangeDialog dialog;
  int step = 0;
  // Runs inside DoModal while the window exists. Returning -1 leaves the result to the IDOK
  // command sent below, whereas the later hook's IDCANCEL itself becomes the result.
  vz::SetDialogHook([&](HWND window, UINT templateId) -> INT_PTR {
    EXPECT_EQ(kFindStart, templateId);
    EXPECT_TRUE(IsWindowVisible(window));
    // Members into the controls.
    EXPECT_EQ("needle", ItemText(window, 1026));
    EXPECT_EQ("3", ItemText(window, 1031));
    EXPECT_EQ(BST_CHECKED, SendDlgItemMessageW(window, 1028, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, SendDlgItemMessageW(window, 1027, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_CHECKED, SendDlgItemMessageW(window, 1034, BM_GETCHECK, 0, 0));
    EXPECT_EQ(GetDlgItem(window, 58634), dialog.findButton.m_hWnd);
    // Text that is not a number, then a number out of the allowed range: each
    // refused with a message, and the dialog stays.
    SetDlgItemTextW(window, 1031, L"three");
    // SendMessageW returns only after the command has been handled, so the window can be tested
    // straight away.
    SendMessageW(window, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsWindow(window));
    // The first page is made valid again, so the second refusal can only come from 501, one past
    // the upper limit.
    SetDlgItemTextW(window, 1031, L"4");
    SetDlgItemTextW(window, 1032, L"501");
    SendMessageW(window, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsWindow(window));
    // Good values end it with IDOK.
    SetDlgItemTextW(window, 1026, L"hay");
    SetDlgItemTextW(window, 1032, L" 12 ");
    // BM_SETCHECK changes only the button it is sent to, so the old choice has to be cleared by
    // hand before 1029 is checked.
    SendDlgItemMessageW(window, 1028, BM_SETCHECK, BST_UNCHECKED, 0);
    SendDlgItemMessageW(window, 1029, BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageW(window, 1034, BM_SETCHECK, BST_UNCHECKED, 0);
    ++step;
    SendMessageW(window, WM_COMMAND, IDOK, 0);
    return -1;
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(1, step);
  ASSERT_EQ(2u, messages.size());
  EXPECT_EQ("Please enter an integer.", messages[0]);
  EXPECT_EQ("Please enter an integer between 0 and 500.", messages[1]);
  char narrow[64];
  vz::Utf16ToUtf8(dialog.text, narrow, sizeof(narrow));
  EXPECT_EQ("hay", std::string(narrow));
  EXPECT_EQ(2, dialog.from);
  EXPECT_EQ(4u, dialog.fromPage);
  EXPECT_EQ(12u, dialog.toPage);
  EXPECT_EQ(0, dialog.exact);
  EXPECT_EQ(nullptr, dialog.m_hWnd);

  // Cancel keeps the members as they were.
  ExchangeDialog cancelled;
  vz::SetDialogHook([](HWND window, UINT) -> INT_PTR {
    SetDlgItemTextW(window, 1026, L"changed");
    return IDCANCEL;
  });
  EXPECT_EQ(IDCANCEL, cancelled.DoModal());
  vz::Utf16ToUtf8(cancelled.text, narrow, sizeof(narrow));
  EXPECT_EQ("needle", std::string(narrow));

  CDialog missing(9999);
  EXPECT_EQ(-1, missing.DoModal());
  vz::SetDialogHook(nullptr);
  // The hook refers to the local message list, so it has to be removed before this function
  // returns.
  vz::SetMessageBoxHook(nullptr);
}

}  // namespace
