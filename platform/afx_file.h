#ifndef VZ_PLATFORM_AFX_FILE_H
#define VZ_PLATFORM_AFX_FILE_H

// The class library's file: open modes and share modes as its flags, 64-bit
// positions. Failures are results (FALSE, 0 bytes, position unchanged), never
// exceptions.

#include <windows.h>

#include "platform/afx_string.h"

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  BOOL Open(const wchar_t* path, UINT flags);
  void Close();
  bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
  // Bytes read; 0 at the end, on failure or without an open file.
  UINT Read(void* buffer, UINT count);
  // FALSE when not every byte was written.
  BOOL Write(const void* buffer, UINT count);
  // The new position, or the unchanged one (as far as known) on failure.
  ULONGLONG Seek(LONGLONG offset, UINT from);
  ULONGLONG GetPosition() const;
  ULONGLONG GetLength() const;
  const CString& GetFilePath() const { return m_strFileName; }

  HANDLE m_hFile = INVALID_HANDLE_VALUE;

 private:
  CString m_strFileName;
};

#endif
