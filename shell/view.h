#ifndef VZ_SHELL_VIEW_H
#define VZ_SHELL_VIEW_H

// The scrolling view of the single-document template. So far it paints the
// background of an empty view, gives the viewer core its size and runs the
// Preferences command; painting pages, keys, pen and timers come with the
// view's own work.

#include "platform/afx_doc.h"

class CPelixVizezoView : public CScrollView {
  DECLARE_DYNCREATE(CPelixVizezoView)

 public:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;

  int m_documentMode = 1;    // paints only while 1
  int m_viewWidth = 0;
  int m_viewHeight = 0;
  int m_portrait = 1;

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnPreferences();
  DECLARE_MESSAGE_MAP()
};

// Invalidates the whole view (flag 0) and makes it the dirty rectangle.
void InvalidateView(CPelixVizezoView* view, int flag);
// Shows the page and sets the title "[page/count]Pelix Vizezo".
void ShowPage(CPelixVizezoView* view, int index);

#endif
