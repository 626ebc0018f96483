// Preferences in the registry and the .pdf file association.
#include "tests/support/winelib_gtest.h"

#include "platform/afx_registry.h"
#include "platform/ce_system.h"
#include "shell/preferences.h"
#include "tests/shell/shell_test_support.h"

namespace vz_test {
namespace {

// Follows the preference record to the registry and back, and checks when the .pdf association is
// written. The tests start with ClearShellRegistry, since the registry outlasts a test and a value
// left behind would hide a default. StoreDword and StoreRaw plant single values, good or
// malformed, and loading then shows which of them are taken.
void StoreDword(const wchar_t* name, DWORD value) {
  CRegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kPreferenceKey));
  key.SetValue(value, name);
}

// Writes type and size exactly as given, so a value can be planted whose length does not fit its
// type. A failed ASSERT here leaves only this helper, not the calling test.
void StoreRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
  CRegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kPreferenceKey));
  RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
}

TEST(Preferences, AnEmptyRegistryGivesTheDefaults) {
  ClearShellRegistry();
  PreferenceValues values;
  EXPECT_EQ(static_cast<DWORD>(ActualSize), values.keyEnter);  // the record's own value, before loading
  LoadPreferences(&values);
  // Differs from the record's own starting value, so this default must have come from
  // LoadPreferences.
  EXPECT_EQ(static_cast<DWORD>(FitPage), values.keyEnter);
  EXPECT_EQ(static_cast<DWORD>(MovePage), values.keyLeftRight);
  EXPECT_EQ(static_cast<DWORD>(MovePage), values.keyUpDown);
  EXPECT_EQ(1u, values.filePdf);
  EXPECT_EQ(1u, values.fileFdf);
  EXPECT_EQ(1u, values.displayGapiUse);
  EXPECT_EQ(1u, values.displayQuickDraw);
}

TEST(Preferences, RoundTripThroughTheRegistry) {
  ClearShellRegistry();
  // Every field gets something other than its default, so a value that was not saved or not read
  // back can't pass unnoticed. The two arrow settings also differ from each other, which would
  // show swapped names.
  PreferenceValues written;
  written.filePdf = 0;
  written.fileFdf = 0;
  written.keyLeftRight = TurnPage;
  written.keyUpDown = ZoomPage;
  written.keyEnter = FullScreen;
  written.displayGapiUse = 0;
  written.displayQuickDraw = 0;
  SavePreferences(&written);
  PreferenceValues read;
  LoadPreferences(&read);
  EXPECT_EQ(0u, read.filePdf);
  EXPECT_EQ(0u, read.fileFdf);
  EXPECT_EQ(static_cast<DWORD>(TurnPage), read.keyLeftRight);
  EXPECT_EQ(static_cast<DWORD>(ZoomPage), read.keyUpDown);
  EXPECT_EQ(static_cast<DWORD>(FullScreen), read.keyEnter);
  EXPECT_EQ(0u, read.displayGapiUse);
  EXPECT_EQ(0u, read.displayQuickDraw);
  // Every value is a four-byte REG_DWORD under its own name.
  CRegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, kPreferenceKey, KEY_READ));
  for (const wchar_t* name : {L"KeyLeftRight", L"KeyUpDown", L"KeyEnter", L"FilePdf", L"FileFdf",
                              L"DisplayGapiUse", L"DisplayQuickDraw"}) {
    DWORD type = 0, size = 0;
    // With no data buffer the query reports only the type and the size.
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, name, nullptr, &type, nullptr, &size)) << Utf8(name);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    EXPECT_EQ(4u, size);
  }
}

TEST(Preferences, ValuesOfTheWrongKindOrOutOfRangeChangeNothingOrFallBack) {
  ClearShellRegistry();
  StoreDword(L"KeyEnter", 9);  // Enter toggles full screen
  // One digit and its terminator, two bytes each, fill four bytes like a DWORD, so only the type
  // tells them apart.
  const wchar_t text[] = L"2";
  StoreRaw(L"KeyLeftRight", REG_SZ, text, sizeof(text));  // four bytes of text
  // Read as a DWORD these bytes would be 2. The MovePage expected below shows that the type is
  // checked before the value is used.
  const BYTE binary[4] = {2, 0, 0, 0};
  StoreRaw(L"KeyUpDown", REG_BINARY, binary, sizeof(binary));
  StoreDword(L"FilePdf", 7);           // out of range: the default
  StoreDword(L"DisplayQuickDraw", 0);  // in range
  StoreRaw(L"DisplayGapiUse", REG_DWORD, binary, 2);  // a short DWORD
  PreferenceValues values;
  LoadPreferences(&values);
  EXPECT_EQ(static_cast<DWORD>(FullScreen), values.keyEnter);
  EXPECT_EQ(static_cast<DWORD>(MovePage), values.keyLeftRight);
  EXPECT_EQ(static_cast<DWORD>(MovePage), values.keyUpDown);
  EXPECT_EQ(1u, values.filePdf);
  EXPECT_EQ(0u, values.displayQuickDraw);
  EXPECT_EQ(1u, values.displayGapiUse);

  // The allowed values are not one plain range: 9 is accepted above while 1, 2, 4 and 10 are not.
  // The record still holds FullScreen on the first round, so FitPage shows a fall back to the
  // default and not a kept old value.
  for (DWORD wrong : {1u, 2u, 4u, 10u, 0xFFFFFFFFu}) {
    StoreDword(L"KeyEnter", wrong);
    LoadPreferences(&values);
    EXPECT_EQ(static_cast<DWORD>(FitPage), values.keyEnter) << wrong;
  }
  StoreDword(L"KeyUpDown", 3);
  // Set to a value other than the default first, so MovePage afterwards proves that
  // ReadPreferences replaced it.
  values.keyUpDown = TurnPage;
  ReadPreferences(&values);
  EXPECT_EQ(static_cast<DWORD>(MovePage), values.keyUpDown);
}

TEST(FileAssociation, WrittenOnlyWhenFilePdfIsSetAndNeverRemoved) {
  ClearShellRegistry();
  PreferenceValues values;
  values.filePdf = 0;
  RegisterFileAssociation(&values);
  EXPECT_EQ("<none>", RegistryText(HKEY_CLASSES_ROOT, L".pdf"));

  values.filePdf = 1;
  RegisterFileAssociation(&values);
  wchar_t path[MAX_PATH];
  // The expected texts are built from the same path call, so they hold wherever the test program
  // lies.
  ASSERT_GT(vz::CeGetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  EXPECT_EQ("radodado", RegistryText(HKEY_CLASSES_ROOT, L".pdf"));
  // Both the program path and %1 stand in quotes, so names with spaces stay one argument.
  EXPECT_EQ("\"" + Utf8(path) + "\" \"%1\"", RegistryText(HKEY_CLASSES_ROOT, L"radodado\\shell\\open\\command"));
  EXPECT_EQ(Utf8(path) + ",142", RegistryText(HKEY_CLASSES_ROOT, L"radodado\\DefaultIcon"));

  // Clearing the setting only stops further writing; the entry made above stays.
  values.filePdf = 0;
  RegisterFileAssociation(&values);
  EXPECT_EQ("radodado", RegistryText(HKEY_CLASSES_ROOT, L".pdf"));
  ClearShellRegistry();
}

}  // namespace
}  // namespace vz_test
