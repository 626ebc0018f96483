#ifndef VZ_PLATFORM_AFX_DOC_H
#define VZ_PLATFORM_AFX_DOC_H

// Document, view and frame of the class library subset, and the single-document
// template that makes them: commands go from the frame to its view, the view's
// document, the frame itself and the application; update handlers decide the
// states of menu items (when a pop-up opens) and toolbar buttons (when idle).

#include <windows.h>

#include "platform/afx_array.h"
#include "platform/afx_gdi.h"
#include "platform/afx_string.h"
#include "platform/afx_wnd.h"

class CDocument;
class CFrameWnd;
class CView;

typedef void* POSITION;

// Window ids of the frame's parts.
const UINT AFX_IDW_TOOLBAR = 0xE800;
const UINT AFX_IDW_PANE_FIRST = 0xE900;
// Sent to a frame when the application is idle: update the toolbar's states.
const UINT WM_IDLEUPDATECMDUI = 0x0363;
// Commands of the class library.
const UINT ID_FILE_NEW = 57600;
const UINT ID_FILE_OPEN = 57601;
const UINT ID_FILE_CLOSE = 57602;
const UINT ID_APP_ABOUT = 57664;
const UINT AFX_IDS_APP_TITLE = 57344;

struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
};

class CDocument : public CCmdTarget {
 public:
  ~CDocument() override;
  virtual BOOL OnNewDocument();
  // Opens and closes the file once to see that it can be read; the library's
  // own message when it cannot.
  virtual BOOL OnOpenDocument(const wchar_t* path);
  virtual void OnCloseDocument();

  void AddView(CView* view);
  void RemoveView(CView* view);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& position) const;
  const CString& GetPathName() const { return m_strPathName; }
  void SetPathName(const wchar_t* path) { m_strPathName = path; }

  // Command 57602: closes the document and with it its frames.
  void OnFileClose();

 protected:
  CString m_strPathName;
  CArray<CView*, CView*> m_viewList;
  DECLARE_MESSAGE_MAP()
};

class CView : public CWnd {
 public:
  CDocument* GetDocument() const { return m_pDocument; }
  virtual void OnDraw(CDC* dc) = 0;
  virtual void OnInitialUpdate();
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra) override;
  void PostNcDestroy() override;
  CFrameWnd* GetParentFrame() const;

  CDocument* m_pDocument = nullptr;

 protected:
  LRESULT OnPaintMessage(WPARAM, LPARAM);
  LRESULT OnPrintClient(WPARAM wParam, LPARAM);
  LRESULT OnDestroyMessage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

class CScrollView : public CView {
 public:
  static const SIZE sizeDefault;
  // The scroll range of the class library; the shell scrolls on its own, so
  // the sizes are only kept.
  void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);

 protected:
  int m_nMapMode = MM_TEXT;
  SIZE m_totalLog = {0, 0};
};

class CFrameWnd : public CWnd {
 public:
  // Creates the frame window with the template's title and the view the
  // context names; FALSE when a window cannot be made.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context);
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra) override;
  void PostNcDestroy() override;

  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* view) { m_pViewActive = view; }
  CDocument* GetActiveDocument() const;
  // Places the toolbar along the top and the view under it.
  virtual void RecalcLayout();
  // Runs the update handlers of a toolbar's buttons.
  void UpdateToolBar(HWND toolbar);

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  void OnInitMenuPopup(HMENU popup, UINT index, BOOL system);
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  LRESULT OnCloseMessage(WPARAM, LPARAM);
  LRESULT OnDestroyMessage(WPARAM, LPARAM);
  virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);

  CView* m_pViewActive = nullptr;
  DECLARE_MESSAGE_MAP()
};

class CSingleDocTemplate : public CCmdTarget {
 public:
  CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                     const CRuntimeClass* viewClass);
  ~CSingleDocTemplate() override;

  // Makes the document and its frame and view when there are none, then opens
  // the file (or starts an empty document for a null path); null on failure,
  // and a frame made for a failed open is destroyed again.
  CDocument* OpenDocumentFile(const wchar_t* path);
  CDocument* GetDocument() const { return m_pOnlyDoc; }
  // The template's string (window title, document name, filter name, ...), piece n.
  CString GetDocString(int index) const;
  void CloseAllDocuments();

  UINT m_nIDResource;

 private:
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  CDocument* m_pOnlyDoc = nullptr;
};

#endif
