// The platform layer's file, registry and handheld stand-ins.
#include "tests/support/winelib_gtest.h"

#include <stdio.h>

#include "platform/afx_file.h"
#include "platform/afx_registry.h"
#include "platform/ce_system.h"
#include "platform/test_seam.h"

namespace {

// The registry test deletes this whole tree before and after its work, so nothing of value may be
// stored below it.
const wchar_t kTestKey[] = L"Software\\Vizezo Tests\\Platform";

TEST(CFileTest, SeeksWithSixtyFourBitPositionsAndSharesAsAsked) {
  const wchar_t* path = L"platform_file_test.bin";
  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
  ASSERT_TRUE(file.Write("0123456789", 10));
  // Past 4 GiB the position does not wrap.
  EXPECT_EQ(0x100000005ull, file.Seek(0x100000005ll, CFile::begin));
  // Moving the position past the end does not lengthen the file; the ten bytes written are still
  // all it has.
  EXPECT_EQ(10u, file.GetLength());
  EXPECT_EQ(3u, file.Seek(3, CFile::begin));
  char buffer[4] = {};
  EXPECT_EQ(4u, file.Read(buffer, 4));
  EXPECT_EQ(0, memcmp(buffer, "3456", 4));
  // Two back from the end of ten bytes is position 8, whatever the read before it left (3 + 4 =
  // 7).
  EXPECT_EQ(8u, file.Seek(-2, CFile::end));
  EXPECT_EQ(8u, file.Seek(5, 7));  // an unknown origin leaves the position
  // Held exclusively: a second open fails.
  CFile other;
  EXPECT_FALSE(other.Open(path, CFile::modeRead | CFile::shareDenyNone));
  file.Close();
  // Reading a closed file gives zero bytes instead of failing hard.
  EXPECT_EQ(0u, file.Read(buffer, 4));
  // The same path and flags now succeed, which shows that the refusal above came from the
  // exclusive hold.
  EXPECT_TRUE(other.Open(path, CFile::modeRead | CFile::shareDenyNone));
  other.Close();
  DeleteFileW(path);
  EXPECT_FALSE(file.Open(L"no such file.pdf", CFile::modeRead));
}

TEST(CRegKeyTest, OnlyAFourByteDwordIsTakenAsANumber) {
  // Clears values that an interrupted earlier run may have left, which would upset the
  // missing-value case.
  RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
  CRegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kTestKey));
  ASSERT_EQ(ERROR_SUCCESS, key.SetValue(9u, L"Dword"));
  const wchar_t text[] = L"9";
  // Registry sizes are in bytes, and sizeof also counts the terminating null that a REG_SZ value
  // should carry.
  RegSetValueExW(key, L"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text));
  const BYTE four[4] = {5, 0, 0, 0};
  // The size of a number but not the type; the short value below has the type but not the size.
  // Both must be refused.
  RegSetValueExW(key, L"Binary", 0, REG_BINARY, four, 4);
  const BYTE two[2] = {5, 0};
  RegSetValueExW(key, L"ShortDword", 0, REG_DWORD, two, 2);
  struct Case {
    const wchar_t* name;
    LONG result;
    DWORD value;
  } cases[] = {
      {L"Dword", ERROR_SUCCESS, 9},
      {L"Text", ERROR_INVALID_DATA, 77},
      {L"Binary", ERROR_INVALID_DATA, 77},
      {L"ShortDword", ERROR_INVALID_DATA, 77},
      {L"Missing", ERROR_FILE_NOT_FOUND, 77},
  };
  for (const Case& c : cases) {
    // The preset 77 shows that a failed query leaves the caller's variable untouched, so a default
    // can be put there beforehand.
    DWORD value = 77;
    EXPECT_EQ(c.result, key.QueryValue(value, c.name));
    EXPECT_EQ(c.value, value);
  }
  key.Close();
  // A null value name means the key's default value, which is the one RegQueryValueW reads back.
  // The call also creates the Sub key.
  ASSERT_EQ(ERROR_SUCCESS, CRegKey::SetValue(HKEY_CURRENT_USER, L"Software\\Vizezo Tests\\Platform\\Sub",
                                             L"text", nullptr));
  wchar_t read[16] = {};
  LONG size = sizeof(read);
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueW(HKEY_CURRENT_USER, L"Software\\Vizezo Tests\\Platform\\Sub", read, &size));
  EXPECT_EQ(0, lstrcmpW(read, L"text"));
  RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
}

TEST(HandheldCalls, ShowCommandsAndPrioritiesMapToTheDesktops) {
  HWND top = CreateWindowExW(0, L"STATIC", L"top", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, top);
  HWND child = CreateWindowExW(0, L"STATIC", L"child", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, child);
  vz::CeShowWindow(top, vz::kCeShowMaximized);
  EXPECT_TRUE(IsZoomed(top));
  // Maximizing a real child would spread it over its 50-pixel parent; the width of 10 checked
  // below shows that it kept its own size.
  vz::CeShowWindow(child, vz::kCeMaximize);
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_FALSE(IsZoomed(child));  // shown in place, not spread over its parent
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(10, r.right - r.left);
  // Destroys the child along with its parent.
  DestroyWindow(top);

  HANDLE thread = GetCurrentThread();
  const int before = vz::CeGetThreadPriority(thread);
  // The handheld scale runs downwards: normal is 3 and idle is 7, so a larger number means a lower
  // priority. 8 lies past the end and is refused.
  EXPECT_EQ(3, before);  // normal
  ASSERT_TRUE(vz::CeSetThreadPriority(thread, vz::kCeThreadPriorityIdle));
  EXPECT_EQ(THREAD_PRIORITY_IDLE, GetThreadPriority(thread));
  EXPECT_EQ(7, vz::CeGetThreadPriority(thread));
  EXPECT_FALSE(vz::CeSetThreadPriority(thread, 8));
  // The test changes the thread it runs on, so the priority is put back for the tests that follow.
  vz::CeSetThreadPriority(thread, before);
  EXPECT_EQ(THREAD_PRIORITY_NORMAL, GetThreadPriority(thread));
}

TEST(HandheldCalls, ModulePathsExportsAndTheFrameBufferProbe) {
  wchar_t own[MAX_PATH];
  ASSERT_GT(vz::CeGetModuleFileNameW(nullptr, own, MAX_PATH), 0u);
  const size_t length = lstrlenW(own);
  ASSERT_GT(length, 4u);
  EXPECT_EQ(0, lstrcmpiW(own + length - 4, L".exe"));  // a winelib image's ".so" is dropped
  wchar_t same[MAX_PATH];
  ASSERT_TRUE(vz::CeGetProcessModulePath(GetCurrentProcessId(), same, MAX_PATH));
  EXPECT_EQ(0, lstrcmpiW(own, same));
  wchar_t tiny[4];
  // Four characters cannot hold the path, and the call reports 0 where the desktop function would
  // hand back a cut-off path.
  EXPECT_EQ(0u, vz::CeGetModuleFileNameW(nullptr, tiny, 4));
  EXPECT_FALSE(vz::CeGetProcessModulePath(0xFFFFFFF0u, same, MAX_PATH));

  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(kernel, "GetTickCount")),
            reinterpret_cast<void*>(vz::CeGetProcAddressW(kernel, L"GetTickCount")));
  // Export names are narrow strings, so a name with this character finds nothing.
  EXPECT_EQ(nullptr, vz::CeGetProcAddressW(kernel, L"\u5b8b"));

  // No gx.dll and no raw frame buffer on the desktop, until a test provides one.
  HDC dc = GetDC(nullptr);
  vz::RawFrameBufferInfo info = {};
  EXPECT_EQ(nullptr, vz::CeLoadGxLibrary());
  EXPECT_EQ(0, vz::CeExtEscape(dc, vz::kGetRawFrameBuffer, 0, nullptr, sizeof(info), reinterpret_cast<char*>(&info)));
  // Static because 240 * 320 pixels of two bytes make 153,600 bytes, a lot for the stack.
  static uint16_t pixels[240 * 320];
  vz::TestFrameBuffer buffer;
  buffer.pixels = pixels;
  buffer.width = 240;
  buffer.height = 320;
  // The stride is in bytes: 240 pixels of two bytes each.
  buffer.yStride = 480;
  vz::SetTestFrameBuffer(&buffer);
  EXPECT_NE(nullptr, vz::CeLoadGxLibrary());
  ASSERT_EQ(1, vz::CeExtEscape(dc, vz::kGetRawFrameBuffer, 0, nullptr, sizeof(info), reinterpret_cast<char*>(&info)));
  EXPECT_EQ(1, info.wFormat);
  EXPECT_EQ(16, info.wBPP);
  EXPECT_EQ(pixels, info.pFramePointer);
  EXPECT_EQ(480, info.cyStride);
  // Eight bytes are too few for the structure, so the request is refused even though a frame
  // buffer is set.
  EXPECT_EQ(0, vz::CeExtEscape(dc, vz::kGetRawFrameBuffer, 0, nullptr, 8, reinterpret_cast<char*>(&info)));
  // The buffer description is a local passed by address, so it is withdrawn before it goes out of
  // scope.
  vz::SetTestFrameBuffer(nullptr);
  ReleaseDC(nullptr, dc);
}

TEST(TestSeams, ManualTimersFireOnlyWhileArmed) {
  vz::SetManualTimers(true);
  HWND window = CreateWindowExW(0, L"STATIC", L"t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  vz::AfxSetTimer(window, 1, 0, nullptr);
  vz::AfxSetTimer(window, 1, 0, nullptr);  // armed once
  vz::AfxSetTimer(window, 3, 0, nullptr);
  // Two, not three: setting timer 1 again replaced it instead of adding another.
  EXPECT_EQ(2, vz::FireManualTimers());
  EXPECT_TRUE(vz::AfxKillTimer(window, 3));
  EXPECT_FALSE(vz::AfxKillTimer(window, 3));
  EXPECT_EQ(1, vz::FireManualTimers());
  DWORD now = 1000;
  // Each reading advances the clock by 70 first, so the first one gives 1000 + 70 = 1070. The
  // source refers to a local and is removed below.
  vz::SetTickSource([&now] { return now += 70; });
  EXPECT_EQ(1070u, vz::AfxTickCount());
  vz::SetTickSource(nullptr);
  vz::SetManualTimers(false);
  DestroyWindow(window);
}

}  // namespace
