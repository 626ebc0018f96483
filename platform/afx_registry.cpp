/*
 * Holds one registry key handle and closes it when another key replaces it or the object is
 * destroyed. The member calls read and write DWORD values through that handle and return
 * ERROR_INVALID_HANDLE while there is none. The static text setter works on a temporary key of its
 * own instead. Failures come back as Win32 error codes.
 */
#include "platform/afx_registry.h"

#include "platform/utf16.h"

LONG CRegKey::Open(HKEY parent, const wchar_t* name, REGSAM access) {
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExW(parent, name, 0, access, &key);
  if (result == ERROR_SUCCESS) {
    // Closing the old key only after success leaves the object unchanged when the open fails, and
    // lets parent be this object's own key.
    Close();
    m_hKey = key;
  }
  return result;
}

LONG CRegKey::Create(HKEY parent, const wchar_t* name, const wchar_t* className, DWORD options, REGSAM access) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  const LONG result = RegCreateKeyExW(parent, name, 0, const_cast<wchar_t*>(className), options, access, nullptr,
                                      &key, &disposition);
  if (result == ERROR_SUCCESS) {
    Close();
    m_hKey = key;
  }
  return result;
}

LONG CRegKey::Close() {
  LONG result = ERROR_SUCCESS;
  if (m_hKey) result = RegCloseKey(m_hKey);
  m_hKey = nullptr;
  return result;
}

LONG CRegKey::QueryValue(DWORD& value, const wchar_t* name) {
  if (!m_hKey) return ERROR_INVALID_HANDLE;
  DWORD type = 0;
  DWORD size = 0;
  LONG result = RegQueryValueExW(m_hKey, name, nullptr, &type, nullptr, &size);
  if (result != ERROR_SUCCESS) return result;
  if (type != REG_DWORD || size != sizeof(DWORD)) return ERROR_INVALID_DATA;
  DWORD data = 0;
  size = sizeof(data);
  // The value can change between the two queries, so type and size are checked again before the
  // caller's variable is written.
  result = RegQueryValueExW(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  if (result != ERROR_SUCCESS) return result;
  if (type != REG_DWORD || size != sizeof(DWORD)) return ERROR_INVALID_DATA;
  value = data;
  return ERROR_SUCCESS;
}

LONG CRegKey::SetValue(DWORD value, const wchar_t* name) {
  if (!m_hKey) return ERROR_INVALID_HANDLE;
  return RegSetValueExW(m_hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

LONG CRegKey::SetValue(HKEY parent, const wchar_t* keyName, const wchar_t* text, const wchar_t* valueName) {
  CRegKey key;
  LONG result = key.Create(parent, keyName, nullptr, 0, KEY_READ | KEY_WRITE);
  if (result != ERROR_SUCCESS) return result;
  // REG_SZ data includes its terminator: "ab" takes (2 + 1) * 2 = 6 bytes.
  const DWORD bytes = static_cast<DWORD>((vz::Utf16Length(text) + 1) * sizeof(wchar_t));
  return RegSetValueExW(key.m_hKey, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text ? text : L""), bytes);
}
