#ifndef VZ_PLATFORM_AFX_REGISTRY_H
#define VZ_PLATFORM_AFX_REGISTRY_H

// A registry key with the template library's calls.

#include <windows.h>

class CRegKey {
 public:
  CRegKey() = default;
  ~CRegKey() { Close(); }
  CRegKey(const CRegKey&) = delete;
  CRegKey& operator=(const CRegKey&) = delete;

  LONG Open(HKEY parent, const wchar_t* name, REGSAM access = KEY_READ | KEY_WRITE);
  LONG Create(HKEY parent, const wchar_t* name, const wchar_t* className = nullptr, DWORD options = 0,
              REGSAM access = KEY_READ | KEY_WRITE);
  LONG Close();
  // A REG_DWORD value of exactly four bytes into value; any other type or size
  // is refused (ERROR_INVALID_DATA) and leaves value as it was.
  LONG QueryValue(DWORD& value, const wchar_t* name);
  LONG SetValue(DWORD value, const wchar_t* name);
  // Creates or opens the subkey (with KEY_READ | KEY_WRITE) and sets its value
  // of that name (null: the default value) to the text.
  static LONG SetValue(HKEY parent, const wchar_t* keyName, const wchar_t* text, const wchar_t* valueName);

  HKEY m_hKey = nullptr;
  operator HKEY() const { return m_hKey; }  // NOLINT
};

#endif
