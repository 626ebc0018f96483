#ifndef VZ_SHELL_PREFERENCES_H
#define VZ_SHELL_PREFERENCES_H

// The shell's preferences: the live record, its REG_DWORD values in the
// registry, and the .pdf file association.

#include <windows.h>

// What the arrow keys do (KeyLeftRight, KeyUpDown).
enum KeyAction { MovePage = 0, TurnPage = 1, ZoomPage = 2 };
// What the Enter key does (KeyEnter).
enum EnterAction { Minimap = 3, FitPage = 5, FitWidth = 6, FitHeight = 7, ActualSize = 8, FullScreen = 9 };

struct PreferenceValues {
  DWORD filePdf = 1;        // write the .pdf association at start and at exit
  DWORD fileFdf = 1;        // kept and shown only
  DWORD keyLeftRight = MovePage;
  DWORD keyUpDown = MovePage;
  DWORD keyEnter = ActualSize;  // LoadPreferences makes it FitPage
  DWORD displayGapiUse = 1;     // paint straight into the raw frame buffer when possible
  DWORD displayQuickDraw = 1;   // the viewer's quick scaled preview
};

// The registry key under HKEY_CURRENT_USER.
extern const wchar_t kPreferenceKey[];

// Defaults, then ReadPreferences.
int LoadPreferences(PreferenceValues* values);
// Each stored value that is a REG_DWORD of four bytes and in its field's range
// replaces the field; one out of range sets the field's default; a missing one
// or one of another type or size changes nothing.
int ReadPreferences(PreferenceValues* values);
int WritePreferences(const PreferenceValues* values);
int SavePreferences(const PreferenceValues* values);

// When FilePdf is set: ".pdf" -> "radodado", its open command and its icon
// under HKEY_CLASSES_ROOT.
void RegisterFileAssociation(const PreferenceValues* values);

#endif
