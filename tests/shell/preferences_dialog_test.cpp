// The Preferences dialog over the live record: changes land at once, OK saves.
//
// tools/shell_tests.sh runs every test in a process of its own.
#include "tests/support/winelib_gtest.h"

#include <windows.h>
#include <commctrl.h>

#include "platform/afx_app.h"
#include "shell/app.h"
#include "shell/resource.h"
#include "tests/shell/shell_test_support.h"

namespace vz_test {
namespace {

std::string SelectedText(HWND dialog, int id) {
  HWND list = GetDlgItem(dialog, id);
  const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (selected < 0) return "<none>";
  wchar_t text[64] = {};
  SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
  return Utf8(text);
}

// CB_SELECTSTRING sends the parent no CBN_SELCHANGE, so the notice is sent by hand; without it the
// dialog would not learn of the choice. The -1 starts the search at the top of the list.
void Choose(HWND dialog, int id, const wchar_t* text) {
  HWND list = GetDlgItem(dialog, id);
  SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// TCM_SETCURSEL likewise raises no TCN_SELCHANGE, so the dialog has to be told before it can swap
// the controls.
void SelectTab(HWND dialog, int tab) {
  HWND tabs = GetDlgItem(dialog, IDC_PREF_TAB);
  SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
  NMHDR header = {tabs, IDC_PREF_TAB, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(dialog, WM_NOTIFY, IDC_PREF_TAB, reinterpret_cast<LPARAM>(&header));
}

// IsWindowVisible also needs the parent to be visible, so a true answer means the dialog itself is
// on screen.
bool Shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != 0; }

// Gives 0 when the key or the value is missing, so a stored 0 would look the same. The test stores
// 9, which can't be mistaken for it.
DWORD StoredKeyEnter() {
  HKEY key = nullptr;
  DWORD value = 0, size = sizeof(value);
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Pelix Software\\Pelix Vizezo\\Preference", 0, KEY_READ, &key))
    return 0;
  RegQueryValueExW(key, L"KeyEnter", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return value;
}

TEST(PreferencesDialog, ChangesReachTheRecordAtOnceAndOnlyOkSaves) {
  ClearShellRegistry();
  ASSERT_EQ(0, vz::AfxTestStart(L""));
  HWND frame = theApp.m_pMainWnd->m_hWnd;
  // Captured by reference, so setting it between the two commands changes which button the next
  // run presses.
  INT_PTR answer = IDCANCEL;
  int runs = 0;
  vz::SetDialogHook([&](HWND dialog, UINT templateId) -> INT_PTR {
    ++runs;
    EXPECT_EQ(static_cast<UINT>(IDD_PREFERENCES), templateId);
    EXPECT_EQ("Preferences", WindowText(dialog));
    HWND tabs = GetDlgItem(dialog, IDC_PREF_TAB);
    EXPECT_EQ(3, SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    // The second run shows what the cancelled first run chose, because the dialog fills its lists
    // from the live record.
    EXPECT_EQ(runs == 1 ? "Fit Page" : "Full Screen", SelectedText(dialog, IDC_PREF_ENTER));
    EXPECT_EQ("Move Page", SelectedText(dialog, IDC_PREF_LEFTRIGHT));
    EXPECT_EQ(6, SendMessageW(GetDlgItem(dialog, IDC_PREF_ENTER), CB_GETCOUNT, 0, 0));
    // The first tab's controls only.
    EXPECT_TRUE(Shown(dialog, IDC_PREF_ENTER));
    EXPECT_FALSE(Shown(dialog, IDC_PREF_PDF));
    EXPECT_FALSE(Shown(dialog, IDC_PREF_GAPI));
    EXPECT_FALSE(Shown(dialog, IDC_PREF_FDF));

    Choose(dialog, IDC_PREF_ENTER, L"Full Screen");
    // Checked while the dialog is still up: the choice is in the record before any button is
    // pressed.
    EXPECT_EQ(9u, theApp.m_preferences.keyEnter);
    Choose(dialog, IDC_PREF_UPDOWN, L"Zoom Page");
    EXPECT_EQ(2u, theApp.m_preferences.keyUpDown);

    SelectTab(dialog, 2);
    EXPECT_TRUE(Shown(dialog, IDC_PREF_GAPI));
    EXPECT_TRUE(Shown(dialog, IDC_PREF_QUICKDRAW));
    EXPECT_FALSE(Shown(dialog, IDC_PREF_ENTER));
    SendMessageW(GetDlgItem(dialog, IDC_PREF_GAPI), BM_CLICK, 0, 0);
    // The click toggles the value. It starts at 1 and becomes 0 in the first run; Cancel keeps
    // that 0, so the second run turns it back to 1.
    EXPECT_EQ(runs == 1 ? 0u : 1u, theApp.m_preferences.displayGapiUse);
    SelectTab(dialog, 1);
    EXPECT_TRUE(Shown(dialog, IDC_PREF_PDF));
    EXPECT_FALSE(Shown(dialog, IDC_PREF_FDF));
    EXPECT_FALSE(Shown(dialog, IDC_PREF_GAPI));
    return answer;
  });

  SendMessageW(frame, WM_COMMAND, ID_OPTIONS_PREFERENCES, 0);
  // The command returns only after the dialog has ended, so the count can be checked at once.
  EXPECT_EQ(1, runs);
  EXPECT_EQ(9u, theApp.m_preferences.keyEnter);  // Cancel keeps the changes for the run...
  EXPECT_EQ(0u, StoredKeyEnter());                 // ...but saves nothing

  answer = IDOK;
  SendMessageW(frame, WM_COMMAND, ID_OPTIONS_PREFERENCES, 0);
  EXPECT_EQ(2, runs);
  EXPECT_EQ(9u, StoredKeyEnter());
  vz::SetDialogHook(nullptr);
  EXPECT_EQ(0, vz::AfxTestClose());
}

}  // namespace
}  // namespace vz_test
