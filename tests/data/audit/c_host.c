/* A host written in C against the viewer core's header alone: it opens the PDF
   file named on the command line through the file callbacks, goes to its last
   page and prints what the core reports. */

#include <stdio.h>
#include <stdlib.h>

#include "viewer/viewer.h"

/* Runs one viewer session over a single file and prints a one-line summary. main hands the core a
   table of callbacks; those for file access share g_file, so it is opened before ViewerInit and
   closed after ViewerShutdown. The clock, drawing and glyph callbacks are stubs. */
static FILE* g_file;
static int g_errors;

static void* Alloc(void* user, size_t size) {
  (void)user;
  /* malloc(0) may return NULL, which would look like a failed allocation, so an empty request
     takes one byte. */
  return malloc(size ? size : 1);
}
static void* Realloc(void* user, void* block, size_t size) {
  (void)user;
  return realloc(block, size ? size : 1);
}
static void Free(void* user, void* block) {
  (void)user;
  free(block);
}
static int32_t ReadFile(void* user, void* buffer, uint32_t size, int32_t* bytesRead) {
  (void)user;
  *bytesRead = (int32_t)fread(buffer, 1, size, g_file);
  return *bytesRead > 0;
}
static int32_t SeekFile(void* user, int32_t offset, int32_t origin) {
  (void)user;
  /* Origin 2 counts from the end, 1 from the current position, any other value from the start;
     offset 0 with origin 2 therefore returns the file's length. */
  if (fseek(g_file, offset, origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET) != 0) return -1;
  return (int32_t)ftell(g_file);
}
static uint32_t TickCount(void* user) {
  (void)user;
  return 0;
}
static void Present(void* user, const ViewerRect* dirty, const uint16_t* pixels, int32_t stride,
                    int32_t width, int32_t height) {
  (void)user, (void)dirty, (void)pixels, (void)stride, (void)width, (void)height;
}
static void ReportError(void* user, int32_t code) {
  (void)user, (void)code;
  ++g_errors;
}
static ViewerRect GlyphBox(void* user, uint32_t glyph, uint32_t charCode) {
  ViewerRect box = {0, 0, 0, 0};
  (void)user, (void)glyph, (void)charCode;
  return box;
}
static int32_t RenderGlyph(void* user, uint32_t character, int32_t* left, int32_t* top,
                           uint8_t** mask, int32_t size) {
  (void)user, (void)character, (void)left, (void)top, (void)mask, (void)size;
  return 0;
}

int main(int argc, char** argv) {
  HostServices services = {Alloc, Realloc, Free, ReadFile, SeekFile, TickCount, Present,
                           ReportError, GlyphBox, RenderGlyph, 0, 0, 0, 0, 0, 0, 0};
  int32_t result, pages, current;
  if (argc < 2 || !(g_file = fopen(argv[1], "rb"))) return 2;
  ViewerInit(&services);
  result = ViewerOpenDocument(NULL, 0);
  pages = ViewerGetPageCount();
  /* A page count of 0 makes this a request for page -1. */
  ViewerGotoPage(pages - 1);
  current = ViewerGetCurrentPage();
  ViewerCloseDocument();
  ViewerShutdown();
  fclose(g_file);
  printf("open %d pages %d current %d errors %d\n", (int)result, (int)pages, (int)current, g_errors);
  /* The status is 0 even when opening failed; that shows only in the printed result. */
  return 0;
}
