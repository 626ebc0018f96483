// The document's Open and Close commands over the file dialog and the password
// dialog, answered through the test seams.
//
// tools/shell_tests.sh runs every test in a process of its own.
#include "tests/support/winelib_gtest.h"

#include <windows.h>

#include "platform/afx_app.h"
#include "shell/app.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "shell/resource.h"
#include "tests/shell/shell_test_support.h"
#include "viewer/viewer.h"

namespace vz_test {
namespace {

const std::string kPlain = std::string(VZ_TEST_DATA_DIR) + "/crypto/plain.pdf";
const std::string kEncrypted = std::string(VZ_TEST_DATA_DIR) + "/crypto/rc4-128.pdf";  // user password "user"

HWND FrameWindow() { return theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : nullptr; }

void Command(UINT id) { SendMessageW(FrameWindow(), WM_COMMAND, id, 0); }

// The file dialog answers with this path (or Cancel when empty).
void AnswerFileDialog(const CString& path) {
  vz::SetFileDialogHook([path](const wchar_t* filter, CString* chosen) {
    EXPECT_EQ("PDF Files (*.pdf)|*.pdf", Utf8(filter));
    if (path.IsEmpty()) return IDCANCEL;
    *chosen = path;
    return IDOK;
  });
}

TEST(Document, OpenTakesFilesEndingInPdfAndCloseEmptiesTheView) {
  ClearShellRegistry();
  MessageBoxRecorder boxes;
  ASSERT_EQ(0, vz::AfxTestStart(L""));
  AnswerFileDialog(WinePath(kPlain));
  Command(ID_FILE_OPEN_PDF);
  EXPECT_EQ(1, g_documentFileOpen);
  EXPECT_EQ("[1/1]Pelix Vizezo", WindowText(FrameWindow()));
  // Held for exclusive use while open.
  HANDLE other = CreateFileW(WinePath(kPlain), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(INVALID_HANDLE_VALUE, other);
  if (other != INVALID_HANDLE_VALUE) CloseHandle(other);

  // Cancel, and a file whose name does not end in "pdf", leave the document open.
  AnswerFileDialog(CString());
  Command(IDT_FILE_OPEN);
  AnswerFileDialog(L"Z:\\tmp\\notes.txt");
  Command(ID_FILE_OPEN_PDF);
  EXPECT_EQ(1, g_documentFileOpen);
  EXPECT_TRUE(boxes.texts.empty());

  // A name ending in "pdf" is tried (after closing the open one), and fails here.
  AnswerFileDialog(L"Z:\\no\\such\\file.PDF");
  Command(ID_FILE_OPEN_PDF);
  EXPECT_EQ(0, g_documentFileOpen);
  ASSERT_EQ(1u, boxes.texts.size());
  EXPECT_EQ("Cannot open the file Z:\\no\\such\\file.PDF.", boxes.texts[0]);

  Command(ID_FILE_CLOSE_PDF);  // without a document: the title all the same
  EXPECT_EQ("Pelix Vizezo", WindowText(FrameWindow()));
  vz::SetFileDialogHook(nullptr);
  EXPECT_EQ(0, vz::AfxTestClose());
}

TEST(Document, PasswordAskedAgainUntilRightOrCancelled) {
  ClearShellRegistry();
  MessageBoxRecorder boxes;
  ASSERT_EQ(0, vz::AfxTestStart(L""));
  AnswerFileDialog(WinePath(kEncrypted));
  std::vector<std::string> answers;
  int asked = 0;
  vz::SetDialogHook([&](HWND dialog, UINT templateId) -> INT_PTR {
    EXPECT_EQ(static_cast<UINT>(IDD_PASSWORD), templateId);
    wchar_t shown[64] = {};
    GetDlgItemTextW(dialog, IDC_PASSWORD_EDIT, shown, 64);
    EXPECT_EQ("", Utf8(shown));  // a new, empty box every time
    EXPECT_NE(0, GetWindowLongW(GetDlgItem(dialog, IDC_PASSWORD_EDIT), GWL_STYLE) & ES_PASSWORD);
    const std::string answer = answers[static_cast<size_t>(asked++)];
    if (answer == "<cancel>") return IDCANCEL;
    SetDlgItemTextW(dialog, IDC_PASSWORD_EDIT, Wide(answer));
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    return -1;
  });

  answers = {"<cancel>"};
  Command(ID_FILE_OPEN_PDF);
  EXPECT_EQ(1, asked);
  EXPECT_EQ(0, g_documentFileOpen);
  EXPECT_TRUE(boxes.texts.empty());  // cancelled without a message

  asked = 0;
  answers = {"wrong", "also wrong", "user"};
  Command(ID_FILE_OPEN_PDF);
  EXPECT_EQ(3, asked);
  EXPECT_EQ(1, g_documentFileOpen);
  EXPECT_EQ("[1/1]Pelix Vizezo", WindowText(FrameWindow()));
  EXPECT_TRUE(boxes.texts.empty());

  vz::SetDialogHook(nullptr);
  vz::SetFileDialogHook(nullptr);
  EXPECT_EQ(0, vz::AfxTestClose());
}

TEST(Document, PasswordBytesAreTheLowBytesOfTheUnits) {
  char bytes[260];
  EXPECT_EQ(3, PasswordBytes(L"a\u0142b", bytes));
  EXPECT_EQ('a', bytes[0]);
  EXPECT_EQ(0x42, bytes[1]);
  EXPECT_EQ(0, bytes[3]);
  CString longText;
  for (int i = 0; i < 260; ++i) longText += L'x';
  EXPECT_EQ(0, PasswordBytes(longText, bytes));  // 260 units or more: an empty password
  EXPECT_EQ(0, bytes[0]);
  EXPECT_EQ(259, PasswordBytes(longText.Left(259), bytes));
}

}  // namespace
}  // namespace vz_test
