/*
 * Wraps raw GDI handles in C++ objects that convert implicitly to the handle, so they can be
 * passed straight to Win32 calls. A GDI object wrapper deletes its handle on destruction, while a
 * device context keeps a flag that says whether it made the handle itself. Copying is disabled in
 * both base classes, because two wrappers would otherwise hold one handle.
 */
#ifndef VZ_PLATFORM_AFX_GDI_H
#define VZ_PLATFORM_AFX_GDI_H

// Device context and font of the class library subset.

#include <windows.h>

class CWnd;

class CGdiObject {
 public:
  CGdiObject() = default;
  // GDI requires an object to be deselected from a device context before it is deleted, so a font
  // must outlive its selection.
  ~CGdiObject() { DeleteObject(); }
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  BOOL DeleteObject();
  HGDIOBJ m_hObject = nullptr;
};

class CFont : public CGdiObject {
 public:
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, const wchar_t* faceName);
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT
};

class CDC {
 public:
  CDC() = default;
  // Virtual so that CPaintDC's cleanup also runs through a CDC pointer.
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  operator HDC() const { return m_hDC; }  // NOLINT

  BOOL CreateCompatibleDC(CDC* other);
  BOOL Attach(HDC dc);
  HDC Detach();
  void FillSolidRect(const RECT* rect, COLORREF color);
  int GetClipBox(RECT* rect) const;
  HGDIOBJ SelectObject(HGDIOBJ object);
  int SetBkMode(int mode);
  COLORREF SetTextColor(COLORREF color);
  UINT SetTextAlign(UINT align);
  BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count);
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop);
  int GetDeviceCaps(int index) const;

 protected:
  bool m_owned = false;  // deleted with the object (made by CreateCompatibleDC)
};

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps = {};

 private:
  HWND m_hWnd;
};

#endif
