// The work each corpus file's first page takes through the viewer core, as the
// handheld's shell drives it: open the document, go to the first page, then
// ViewerTick(70) slices until a slice asks for no repaint, at 96 DPI on a
// 240 x 320 view. Each phase ends with a mark (bench/qemu/instruction_marks.h)
// that the instruction counter plugin turns into instruction counts; see
// bench/device_cost.sh, which runs this program for armel under qemu-arm and
// for x86 beside it. Alone it prints only what it did per file.
//
// Usage: bench_device_cost [corpus folder]  (default: $VZ_CORPUS_DIR, else the
// corpus beside the repository)

#include <sys/prctl.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/qemu/instruction_marks.h"
#include "tests/support/corpus_manifest.h"
#include "viewer/viewer.h"

namespace {

// Phase numbers of the marks; bench/device_cost.sh reads them by these numbers.
enum Phase { kBetweenFiles = 0, kOpen = 1, kFirstPage = 2, kSlice = 3 };

constexpr int kMaxSlices = 1000;

void Mark(Phase phase) {
  // Fails (EINVAL) everywhere; only the counter plugin looks at it.
  prctl(static_cast<int>(VZ_INSTRUCTION_MARK_BASE + phase), 0, 0, 0, 0);
}

FILE* g_file;

void* Alloc(void*, size_t size) { return std::malloc(size ? size : 1); }
void* Realloc(void*, void* block, size_t size) { return std::realloc(block, size ? size : 1); }
void Free(void*, void* block) { std::free(block); }
int32_t ReadFile(void*, void* buffer, uint32_t size, int32_t* bytesRead) {
  *bytesRead = static_cast<int32_t>(std::fread(buffer, 1, size, g_file));
  return *bytesRead > 0;
}
int32_t SeekFile(void*, int32_t offset, int32_t origin) {
  const int whence = origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET;
  if (std::fseek(g_file, offset, whence) != 0) return -1;
  return static_cast<int32_t>(std::ftell(g_file));
}
uint32_t TickCount(void*) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}
void Present(void*, const ViewerRect*, const uint16_t*, int32_t, int32_t, int32_t) {}
void ReportError(void*, int32_t) {}
ViewerRect GlyphBox(void*, uint32_t, uint32_t) { return ViewerRect{0, 0, 0, 0}; }
int32_t RenderGlyph(void*, uint32_t, int32_t*, int32_t*, uint8_t**, int32_t) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  const std::string corpus = argc > 1 ? argv[1] : vz_test::CorpusDir();
  const std::vector<vz_test::CorpusFile> files = vz_test::ReadCorpusManifest(corpus);
  if (files.empty()) {
    std::fprintf(stderr, "bench_device_cost: no manifest.tsv in %s\n", corpus.c_str());
    return 1;
  }
  HostServices services = {Alloc,   Realloc, Free,    ReadFile, SeekFile,    TickCount,
                           Present, ReportError, GlyphBox, RenderGlyph, nullptr, nullptr,
                           nullptr, nullptr, nullptr,  nullptr,     nullptr};
  ViewerInit(&services);
  ViewerSetDpi(96, 96);
  ViewerSetViewSize(240, 320);
  for (const vz_test::CorpusFile& file : files) {
    g_file = std::fopen(file.path.c_str(), "rb");
    if (!g_file) continue;
    Mark(kBetweenFiles);
    const std::string& password = file.userPassword;
    const int32_t result =
        ViewerOpenDocument(password.empty() ? nullptr : password.c_str(), static_cast<int32_t>(password.size()));
    Mark(kOpen);
    int slices = 0;
    const int32_t pages = result == 0 ? ViewerGetPageCount() : 0;
    if (pages > 0) {
      ViewerGotoPage(0);
      Mark(kFirstPage);
      bool repaint = true;
      while (repaint && slices < kMaxSlices) {
        repaint = ViewerTick(70) != 0;
        ++slices;
        Mark(kSlice);
      }
    }
    ViewerCloseDocument();
    std::fclose(g_file);
    std::printf("file %s result %d pages %d slices %d\n", file.name.c_str(), result, pages, slices);
  }
  Mark(kBetweenFiles);
  ViewerShutdown();
  return 0;
}
