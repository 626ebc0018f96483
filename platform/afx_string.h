#ifndef VZ_PLATFORM_AFX_STRING_H
#define VZ_PLATFORM_AFX_STRING_H

// The class library's string: zero-terminated UTF-16 text with value semantics.

#include <windows.h>

class CString {
 public:
  CString() = default;
  CString(const wchar_t* text);  // NOLINT: converts like the class library's
  CString(const wchar_t* text, int length);
  CString(const CString& other);
  CString(CString&& other) noexcept;
  ~CString();
  CString& operator=(const CString& other);
  CString& operator=(CString&& other) noexcept;
  CString& operator=(const wchar_t* text);

  int GetLength() const { return m_length; }
  bool IsEmpty() const { return m_length == 0; }
  void Empty();
  operator const wchar_t*() const { return m_data ? m_data : L""; }  // NOLINT
  const wchar_t* GetString() const { return *this; }
  wchar_t GetAt(int index) const { return index >= 0 && index < m_length ? m_data[index] : 0; }

  CString Mid(int first, int count) const;
  CString Mid(int first) const { return Mid(first, m_length); }
  CString Left(int count) const { return Mid(0, count); }
  CString Right(int count) const;
  int Find(wchar_t c, int start = 0) const;
  // Replaces every occurrence; returns how many.
  int Replace(const wchar_t* from, const wchar_t* to);
  void Replace(wchar_t from, wchar_t to);
  int Compare(const wchar_t* other) const;
  int CompareNoCase(const wchar_t* other) const;

  CString& operator+=(const wchar_t* text);
  CString& operator+=(wchar_t c);
  friend CString operator+(const CString& a, const wchar_t* b);
  friend bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
  friend bool operator!=(const CString& a, const wchar_t* b) { return a.Compare(b) != 0; }

  // printf-like with %d %i %u %x %c %s %% and flags, width and precision; %s
  // takes a wide string.
  void Format(const wchar_t* format, ...);
  // A string from the module's string table; false when there is none.
  BOOL LoadString(UINT id);

  // Room for at least minLength units (and the terminator) to write into;
  // ReleaseBuffer then takes the text up to its terminator (or newLength).
  wchar_t* GetBuffer(int minLength);
  void ReleaseBuffer(int newLength = -1);

 private:
  void Assign(const wchar_t* text, int length);
  void Reserve(int capacity);

  wchar_t* m_data = nullptr;
  int m_length = 0;
  int m_capacity = 0;
};

#endif
