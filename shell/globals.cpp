#include "shell/globals.h"

// g_documentFile, g_documentPath and theApp are defined together in app.cpp,
// so that they are built in that order and destroyed in the reverse one.
int g_documentFileOpen = 0;
PresentedImage g_presentedImage;
int g_parsing = 0;
int g_progressWidth = 0;
int g_progressFull = 0;
int g_memoryRetriesLeft = 1;

void EmptyPresentedImage() {
  delete[] g_presentedImage.pixels;
  g_presentedImage.pixels = nullptr;
  g_presentedImage.width = 0;
  g_presentedImage.height = 0;
  g_presentedImage.stride = 0;
  g_presentedImage.ready = 0;
}

void CloseDocumentFile() {
  if (!g_documentFileOpen) return;
  g_documentFile.Close();
  g_documentFileOpen = 0;
}
