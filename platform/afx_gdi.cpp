/*
 * Wraps GDI objects and device contexts, mostly by passing calls on to the held handle. What
 * matters is ownership: a context made here is deleted here, an attached one is left to its owner,
 * and a paint context is given back through EndPaint.
 */
#include "platform/afx_gdi.h"

#include "platform/afx_wnd.h"

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  const BOOL ok = ::DeleteObject(m_hObject);
  // The handle is forgotten even if the deletion fails, so a second call returns FALSE.
  m_hObject = nullptr;
  return ok;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const wchar_t* faceName) {
  // The old font is released first, so the object can be reused; if creation fails it is left
  // empty.
  DeleteObject();
  m_hObject = CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                          outPrecision, clipPrecision, quality, pitchAndFamily, faceName);
  return m_hObject != nullptr;
}

CDC::~CDC() {
  if (m_owned && m_hDC) DeleteDC(m_hDC);
}

BOOL CDC::CreateCompatibleDC(CDC* other) {
  // The new context is made before the old one is dropped, so a failure leaves the object
  // unchanged. A null source gives a context compatible with the screen.
  HDC dc = ::CreateCompatibleDC(other ? other->m_hDC : nullptr);
  if (!dc) return FALSE;
  if (m_owned && m_hDC) DeleteDC(m_hDC);
  m_hDC = dc;
  m_owned = true;
  return TRUE;
}

BOOL CDC::Attach(HDC dc) {
  // Refuses to replace a held context, which must be detached first.
  if (m_hDC || !dc) return FALSE;
  m_hDC = dc;
  m_owned = false;
  return TRUE;
}

HDC CDC::Detach() {
  HDC dc = m_hDC;
  m_hDC = nullptr;
  m_owned = false;
  return dc;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  // Opaque text output with no characters just fills the rectangle with the background colour, so
  // no brush is needed; the previous colour is put back afterwards.
  const COLORREF old = SetBkColor(m_hDC, color & 0x00FFFFFF);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
  SetBkColor(m_hDC, old);
}

int CDC::GetClipBox(RECT* rect) const { return ::GetClipBox(m_hDC, rect); }
HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
UINT CDC::SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count) {
  return ::ExtTextOutW(m_hDC, x, y, options, rect, text, count, nullptr);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop) {
  // A null source suits raster operations that read none, such as PATCOPY.
  return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, rop);
}

int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

// To be constructed only while handling WM_PAINT, since BeginPaint marks the invalid area as
// painted.
CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window->m_hWnd) { m_hDC = BeginPaint(m_hWnd, &m_ps); }
CPaintDC::~CPaintDC() {
  EndPaint(m_hWnd, &m_ps);
  // EndPaint has released the context; clearing the handle keeps the base destructor, which runs
  // next, from touching it.
  m_hDC = nullptr;
}
