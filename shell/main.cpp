// The shell's entry point: the class library's WinMain runs the application object.
#include <windows.h>

#include "platform/afx_app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show) {
  return AfxWinMain(instance, commandLine, show);
}
