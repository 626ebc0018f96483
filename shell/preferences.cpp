/*
 * Moves the preference record to and from the registry and registers the program for PDF files.
 * One table ties each value name to a field, a range check and a default, and both reading and
 * writing walk it. Loading first sets defaults, then lets valid stored values replace them.
 */
#include "shell/preferences.h"

#include "platform/afx_registry.h"
#include "platform/afx_string.h"
#include "platform/ce_system.h"

const wchar_t kPreferenceKey[] = L"Software\\Pelix Software\\Pelix Vizezo\\Preference";

namespace {

// The values are unsigned, so one upper bound is a full range check.
bool IsSwitch(DWORD v) { return v <= 1; }
bool IsKeyAction(DWORD v) { return v <= ZoomPage; }
// The enter actions have gaps, so they are listed one by one: 4 lies between Minimap and FitPage
// and is refused.
bool IsEnterAction(DWORD v) {
  return v == Minimap || v == FitPage || v == FitWidth || v == FitHeight || v == ActualSize || v == FullScreen;
}

// The stored values in their order, with each field's range and default.
struct PreferenceField {
  const wchar_t* name;
  DWORD PreferenceValues::*field;
  bool (*valid)(DWORD);
  DWORD fallback;
};

// A new preference needs an entry here to be both read and written.
const PreferenceField kFields[] = {
    {L"KeyLeftRight", &PreferenceValues::keyLeftRight, &IsKeyAction, MovePage},
    {L"KeyUpDown", &PreferenceValues::keyUpDown, &IsKeyAction, MovePage},
    {L"KeyEnter", &PreferenceValues::keyEnter, &IsEnterAction, FitPage},
    {L"FilePdf", &PreferenceValues::filePdf, &IsSwitch, 1},
    {L"FileFdf", &PreferenceValues::fileFdf, &IsSwitch, 1},
    {L"DisplayGapiUse", &PreferenceValues::displayGapiUse, &IsSwitch, 1},
    {L"DisplayQuickDraw", &PreferenceValues::displayQuickDraw, &IsSwitch, 1},
};

}  // namespace

int LoadPreferences(PreferenceValues* values) {
  values->filePdf = 1;
  values->displayGapiUse = 1;
  values->displayQuickDraw = 1;
  values->keyLeftRight = MovePage;
  values->keyUpDown = MovePage;
  values->keyEnter = FitPage;
  // FileFdf keeps the constructor's value.
  return ReadPreferences(values);
}

// Returns 1 even when the key cannot be opened; the record then keeps what it held.
int ReadPreferences(PreferenceValues* values) {
  CRegKey key;
  if (key.Open(HKEY_CURRENT_USER, kPreferenceKey, KEY_READ | KEY_WRITE) != ERROR_SUCCESS) return 1;
  for (const PreferenceField& f : kFields) {
    DWORD stored = 0;
    if (key.QueryValue(stored, f.name) != ERROR_SUCCESS) continue;
    // A stored KeyEnter of 4 becomes FitPage, while a KeyUpDown of 2 is taken as ZoomPage.
    values->*f.field = f.valid(stored) ? stored : f.fallback;
  }
  key.Close();
  return 1;
}

int WritePreferences(const PreferenceValues* values) {
  CRegKey key;
  if (key.Create(HKEY_CURRENT_USER, kPreferenceKey, nullptr, 0, KEY_READ | KEY_WRITE) != ERROR_SUCCESS) return 1;
  for (const PreferenceField& f : kFields) key.SetValue(values->*f.field, f.name);
  key.Close();
  return 1;
}

int SavePreferences(const PreferenceValues* values) { return WritePreferences(values); }

void RegisterFileAssociation(const PreferenceValues* values) {
  if (!values->filePdf) return;
  wchar_t path[MAX_PATH];
  if (!vz::CeGetModuleFileNameW(nullptr, path, MAX_PATH)) return;
  // Both parts are quoted, giving a form like "\Apps\viewer.exe" "%1", so that a document path
  // with blanks arrives as one token in NextCommandLineToken.
  CString command = L"\"";
  command += path;
  command += L"\" \"%1\"";
  CString icon = path;
  icon += L",142";
  CRegKey::SetValue(HKEY_CLASSES_ROOT, L".pdf", L"radodado", nullptr);
  CRegKey::SetValue(HKEY_CLASSES_ROOT, L"radodado\\shell\\open\\command", command, nullptr);
  CRegKey::SetValue(HKEY_CLASSES_ROOT, L"radodado\\DefaultIcon", icon, nullptr);
}
