// First pages of the corpus rendered in process at a DPI (default 96), as
// pdfprobe --render draws them but without writing an image: the best of
// three rounds, in pages per second, with the slowest pages.
//
// Usage: bench_pages [--dpi D] [corpus folder]  (default: $VZ_CORPUS_DIR, else
// the corpus beside the repository). With --list it prints the files it
// renders, one "path<TAB>password" per line, for bench/pages.sh.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/module_manager.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/render/engine_init.h"
#include "tests/support/corpus_manifest.h"
#include "tools/support/disk_file_access.h"
#include "tools/support/page_image.h"

namespace {

struct Timed {
  std::string name;
  double bestMs = 1e30;
};

double NowMs() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// Opens the file and renders its first page; false when it does not open.
bool RenderFirstPage(const vz_test::CorpusFile& file, int32_t dpi) {
  vz::DiskFileAccess* access = vz::DiskFileAccess::Open(file.path.c_str());
  if (!access) return false;
  vz::DocumentParser parser;
  if (!file.userPassword.empty())
    parser.SetPassword(
        vz::ByteString(file.userPassword.data(), static_cast<int32_t>(file.userPassword.size())));
  if (parser.LoadDocument(access) != vz::kLoadOk || !parser.GetDocument()) return false;
  vz::Bitmap* page = vz_tool::RenderPage(parser.GetDocument(), 0, dpi);
  vz::Delete(page);
  return page != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  int32_t dpi = 96;
  bool list = false;
  std::string corpus = vz_test::CorpusDir();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dpi") == 0 && i + 1 < argc) {
      dpi = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--list") == 0) {
      list = true;
    } else {
      corpus = argv[i];
    }
  }
  vz::InstallStreamCodecs();
  vz::CreateModuleManager();
  vz::InstallDefaultModules(vz::GetModuleManager());

  std::vector<vz_test::CorpusFile> files;
  for (const vz_test::CorpusFile& file : vz_test::ReadCorpusManifest(corpus)) {
    // Files the engine refuses (AES-256) or cannot open are left out, so that
    // every tool renders the same pages.
    if (file.encryption == "aes-256" || !RenderFirstPage(file, 9)) continue;
    files.push_back(file);
  }
  if (list) {
    for (const vz_test::CorpusFile& file : files)
      std::printf("%s\t%s\n", file.path.c_str(), file.userPassword.c_str());
    return 0;
  }
  std::vector<Timed> times(files.size());
  double bestTotal = 1e30;
  for (int round = 0; round < 3; ++round) {
    double total = 0;
    for (size_t i = 0; i < files.size(); ++i) {
      const double start = NowMs();
      RenderFirstPage(files[i], dpi);
      const double ms = NowMs() - start;
      times[i].name = files[i].name;
      times[i].bestMs = std::min(times[i].bestMs, ms);
      total += ms;
    }
    bestTotal = std::min(bestTotal, total);
  }
  std::printf(
      "first pages at %d DPI, in process (open, parse, render): %zu pages in %.0f ms, "
      "%.1f pages/s\n",
      dpi, files.size(), bestTotal, files.size() * 1000.0 / bestTotal);
  std::sort(times.begin(), times.end(),
            [](const Timed& a, const Timed& b) { return a.bestMs > b.bestMs; });
  for (size_t i = 0; i < times.size() && i < 5; ++i)
    std::printf("  %8.1f ms  %s\n", times[i].bestMs, times[i].name.c_str());
  vz::DestroyModuleManager(vz::GetModuleManager());
  return 0;
}
