#ifndef VZ_SHELL_DOCUMENT_H
#define VZ_SHELL_DOCUMENT_H

// The document of the single-document template: the Open and Close commands
// and the open road (exclusive file, the viewer core's load, the password).

#include "platform/afx_doc.h"

class CPelixVizezoView;

class CPelixVizezoDoc : public CDocument {
  DECLARE_DYNCREATE(CPelixVizezoDoc)

 public:
  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(const wchar_t* path) override;

 protected:
  void OnOpen();
  void OnClose();
  void OnUpdateClose(CCmdUI* state);
  CPelixVizezoView* FirstView() const;
  DECLARE_MESSAGE_MAP()
};

// The password as the viewer core takes it: the low bytes of the UTF-16 units
// into a 260-byte buffer, or length 0 for 260 units or more.
int32_t PasswordBytes(const wchar_t* text, char (&bytes)[260]);

#endif
