#ifndef VZ_SHELL_APP_H
#define VZ_SHELL_APP_H

// The application object: start-up (the viewer core, the preferences, the file
// association, the command line, the first window) and exit.

#include "platform/afx_app.h"
#include "shell/preferences.h"
#include "viewer/viewer.h"

class CPelixVizezoApp : public CWinApp {
 public:
  CPelixVizezoApp();
  ~CPelixVizezoApp() override;
  BOOL InitInstance() override;

  HostServices m_hostServices = {};   // handed to the viewer core by address
  PreferenceValues m_preferences;     // the live preferences

 protected:
  void OnAppAbout();
  void OnFileNewDocument();
  DECLARE_MESSAGE_MAP()
};

extern CPelixVizezoApp theApp;

// The longest document path the shell takes from the command line (in UTF-16
// units, without the terminator); a longer one is refused.
const int kMaxDocumentPath = MAX_PATH - 1;

#endif
