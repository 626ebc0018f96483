#ifndef VZ_SHELL_GLOBALS_H
#define VZ_SHELL_GLOBALS_H

// The shell's global state: the open document file and its path, what the
// viewer core last presented, and the progress and retry counters.

#include <windows.h>

#include <stdint.h>

#include "platform/afx_file.h"
#include "platform/afx_string.h"

// The last image the viewer core handed over (RGB565), until the view paints it.
struct PresentedImage {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int ready = 0;
  uint8_t* pixels = nullptr;  // new[] / delete[]
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
};

extern CFile g_documentFile;      // the open PDF file; the host services' user data
extern CString g_documentPath;    // its path
extern int g_documentFileOpen;    // 1 while g_documentFile is open
extern PresentedImage g_presentedImage;
extern int g_parsing;             // 1 from an open until the first image is painted
extern int g_progressWidth;       // the "Parsing File..." bar
extern int g_progressFull;
extern int g_memoryRetriesLeft;   // silent restarts of the viewer still allowed

// Releases the presented image's pixels and marks it empty.
void EmptyPresentedImage();
// Closes the document file when it is open.
void CloseDocumentFile();

#endif
