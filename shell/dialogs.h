#ifndef VZ_SHELL_DIALOGS_H
#define VZ_SHELL_DIALOGS_H

// The shell's dialogs built so far: the document's password and the preferences.

#include "platform/afx_dialog.h"
#include "shell/preferences.h"

// Dialog 137: the open password, typed masked.
class CApp_Password : public CDialog {
 public:
  CApp_Password();
  void DoDataExchange(CDataExchange* dx) override;
  CString m_password;
};

// Dialog 144: three tabs over the live preferences; every change reaches the
// record at once, OK lets the caller save it.
class CApp_Preferences : public CDialog {
 public:
  explicit CApp_Preferences(PreferenceValues* values);
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

  PreferenceValues* m_values;
  int m_currentTab = 0;
  CTabCtrl m_tab;
  CComboBox m_keyLeftRight;
  CComboBox m_keyUpDown;
  CComboBox m_keyEnter;
  CButton m_filePdf;
  CButton m_fileFdf;
  CButton m_gapiUse;
  CButton m_quickDraw;

 protected:
  void ShowTab(int tab);
  void OnTabChange(NMHDR* header, LRESULT* result);
  void OnLeftRightChange();
  void OnUpDownChange();
  void OnEnterChange();
  void OnPdfClicked();
  void OnGapiClicked();
  void OnQuickDrawClicked();
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

#endif
