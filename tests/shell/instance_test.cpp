// A second start of the program brings the running instance forward and ends;
// the search never picks a window of another program.
#include "tests/support/winelib_gtest.h"

#include "platform/ce_system.h"
#include "tests/shell/shell_test_support.h"

namespace vz_test {
namespace {

struct Started {
  PROCESS_INFORMATION info = {};
  bool ok = false;
  ~Started() {
    if (!ok) return;
    if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info.hProcess, 99);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
};

void StartShell(Started* started) {
  CString command = L"\"";
  command += WinePath(VZ_SHELL_PROGRAM);
  command += L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  started->ok = CreateProcessW(nullptr, command.GetBuffer(command.GetLength() + 1), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &startup, &started->info) != 0;
}

struct WindowSearch {
  DWORD process;
  HWND found;
};

BOOL CALLBACK FindFrame(HWND window, LPARAM param) {
  WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (process == search->process && lstrcmpW(name, L"VzFrame") == 0 && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The shown frame of that process, waiting up to ms for it.
HWND WaitForFrame(DWORD process, DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    WindowSearch search = {process, nullptr};
    EnumWindows(&FindFrame, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(50);
  } while (GetTickCount() - start < ms);
  return nullptr;
}

HWND MakeOwnWindow() {
  HWND window = CreateWindowExW(0, L"STATIC", L"another program", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr,
                                nullptr, nullptr, nullptr);
  SetForegroundWindow(window);
  return window;
}

DWORD ExitCode(const Started& started, DWORD waitMs) {
  if (WaitForSingleObject(started.info.hProcess, waitMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = 0;
  GetExitCodeProcess(started.info.hProcess, &code);
  return code;
}

TEST(SingleInstance, ASecondStartBringsTheFirstForwardAndEnds) {
  Started first;
  StartShell(&first);
  ASSERT_TRUE(first.ok);
  HWND frame = WaitForFrame(first.info.dwProcessId, 20000);
  ASSERT_NE(nullptr, frame);
  HWND mine = MakeOwnWindow();
  ASSERT_NE(nullptr, mine);
  EXPECT_EQ(mine, GetForegroundWindow());

  Started second;
  StartShell(&second);
  ASSERT_TRUE(second.ok);
  EXPECT_EQ(0xFFFFFFFFu, ExitCode(second, 20000));  // WinMain's -1
  EXPECT_EQ(nullptr, WaitForFrame(second.info.dwProcessId, 0));
  EXPECT_EQ(frame, GetForegroundWindow());

  PostMessageW(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCode(first, 20000));
  DestroyWindow(mine);
}

TEST(SingleInstance, ANameHeldByAnotherProgramNeverGivesItTheForeground) {
  // This program holds the shell's instance name and shows a window: the
  // shell looks for a window of its own path, finds none, and starts after
  // its 40 attempts without ever bringing this window forward.
  CString name = WinePath(VZ_SHELL_PROGRAM);
  if (name.Right(3).CompareNoCase(L".so") == 0) name = name.Left(name.GetLength() - 3);
  name.Replace(L'\\', L'/');
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
  ASSERT_NE(nullptr, mutex);
  HWND mine = MakeOwnWindow();
  HWND other = CreateWindowExW(0, L"STATIC", L"another window", WS_POPUP | WS_VISIBLE, 70, 10, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  Started shell;
  StartShell(&shell);
  ASSERT_TRUE(shell.ok);
  // While it searches, the foreground stays where it was.
  bool handedOver = false;
  for (int i = 0; i < 30 && !handedOver; ++i) {
    Sleep(200);
    handedOver = GetForegroundWindow() == mine;
  }
  EXPECT_FALSE(handedOver);
  HWND frame = WaitForFrame(shell.info.dwProcessId, 20000);
  ASSERT_NE(nullptr, frame);
  EXPECT_NE(mine, GetForegroundWindow());
  PostMessageW(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCode(shell, 20000));
  DestroyWindow(other);
  DestroyWindow(mine);
  CloseHandle(mutex);
}

}  // namespace
}  // namespace vz_test
