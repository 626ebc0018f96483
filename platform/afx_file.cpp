/*
 * Wraps one Win32 file handle, translating the open flags into CreateFileW arguments. Open comes
 * first; without an open file the other calls do nothing and report FALSE or 0. The object owns
 * the handle and closes it on reopening or destruction.
 */
#include "platform/afx_file.h"

CFile::~CFile() { Close(); }

BOOL CFile::Open(const wchar_t* path, UINT flags) {
  // Any earlier file is closed first, so after a failed Open the object is closed.
  Close();
  if (!path || !path[0]) return FALSE;
  DWORD access = GENERIC_READ;
  switch (flags & 3) {
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: break;
  }
  DWORD share = 0;
  // The flags name what others are denied, while Windows wants what they are allowed:
  // shareDenyWrite (0x20) becomes FILE_SHARE_READ.
  switch (flags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: break;  // exclusive (and the old compatibility mode)
  }
  DWORD disposition = OPEN_EXISTING;
  // modeCreate alone empties an existing file; with modeNoTruncate its contents are kept.
  // modeNoTruncate without modeCreate has no effect.
  if (flags & modeCreate) disposition = (flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  HANDLE file = CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  m_hFile = file;
  m_strFileName = path;
  return TRUE;
}

void CFile::Close() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_strFileName.Empty();
}

UINT CFile::Read(void* buffer, UINT count) {
  DWORD got = 0;
  if (!IsOpen() || !buffer || count == 0) return 0;
  if (!ReadFile(m_hFile, buffer, count, &got, nullptr)) return 0;
  return got;
}

BOOL CFile::Write(const void* buffer, UINT count) {
  if (!IsOpen()) return FALSE;
  if (count == 0) return TRUE;
  DWORD written = 0;
  // A partial write counts as failure, though the bytes written stay in the file.
  return WriteFile(m_hFile, buffer, count, &written, nullptr) && written == count;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  // The bound on from also protects the index into kMethod, whose order matches SeekPosition.
  if (!IsOpen() || from > 2) return GetPosition();
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  position.QuadPart = 0;
  static const DWORD kMethod[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
  if (!SetFilePointerEx(m_hFile, distance, &position, kMethod[from])) return GetPosition();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
  if (!IsOpen()) return 0;
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  LARGE_INTEGER position;
  position.QuadPart = 0;
  // Moving by zero from the current position reports it without changing it.
  if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) return 0;
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  size.QuadPart = 0;
  if (!IsOpen() || !GetFileSizeEx(m_hFile, &size)) return 0;
  return static_cast<ULONGLONG>(size.QuadPart);
}
