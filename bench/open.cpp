// Opening speed: every file of the shared corpus (encrypted ones with their
// user password) is opened where it lies (read at offsets through the tools'
// file-backed FileAccess, as the viewer reads through its host) and its pages
// counted, and every page dictionary fetched. Times are wall-clock milliseconds; the total is the best
// of five rounds.
//
// Usage: bench_open [corpus folder]  (default: $VZ_CORPUS_DIR, else the
// corpus beside the repository). With --list it prints the files and passwords it uses,
// one "path<TAB>password" per line, for bench/open.sh.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/codec/stream_codecs.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "tests/support/corpus_manifest.h"
#include "tools/support/disk_file_access.h"

namespace {

struct File {
  std::string path;
  std::string password;
  uint32_t size = 0;
  double bestMs = 1e30;
  int pages = 0;
  int result = -1;
};

std::vector<File> ReadManifest(const std::string& corpus) {
  std::vector<File> files;
  for (const vz_test::CorpusFile& row : vz_test::ReadCorpusManifest(corpus)) {
    File file;
    file.path = row.path;
    file.password = row.userPassword;
    files.push_back(file);
  }
  return files;
}

double NowMs() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// Opens the file, counts its pages and fetches each page dictionary.
void OpenOnce(File& file) {
  vz::DocumentParser parser;
  if (!file.password.empty())
    parser.SetPassword(
        vz::ByteString(file.password.data(), static_cast<int32_t>(file.password.size())));
  vz::DiskFileAccess* access = vz::DiskFileAccess::Open(file.path.c_str());
  file.pages = 0;
  if (!access) return;
  file.size = access->GetSize();
  file.result = parser.LoadDocument(access);
  if (file.result != vz::kLoadOk || !parser.GetDocument()) return;
  vz::Document* document = parser.GetDocument();
  file.pages = document->CountPages();
  for (int32_t i = 0; i < file.pages && i < 100000; ++i) document->GetPageDict(i);
}

}  // namespace

int main(int argc, char** argv) {
  vz::InstallStreamCodecs();
  bool list = false;
  std::string corpus;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--list") == 0)
      list = true;
    else
      corpus = argv[i];
  }
  if (corpus.empty()) corpus = vz_test::CorpusDir();
  std::vector<File> files = ReadManifest(corpus);
  if (files.empty()) {
    std::fprintf(stderr, "bench_open: no manifest.tsv in %s\n", corpus.c_str());
    return 1;
  }
  if (list) {
    for (const File& file : files) std::printf("%s\t%s\n", file.path.c_str(), file.password.c_str());
    return 0;
  }
  constexpr int kRounds = 5;
  double bestTotal = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    const double start = NowMs();
    for (File& file : files) {
      const double fileStart = NowMs();
      OpenOnce(file);
      file.bestMs = std::min(file.bestMs, NowMs() - fileStart);
    }
    bestTotal = std::min(bestTotal, NowMs() - start);
  }

  int opened = 0;
  long pages = 0;
  size_t totalBytes = 0;
  for (const File& file : files) {
    if (file.result == vz::kLoadOk) ++opened;
    pages += file.pages;
    totalBytes += file.size;
  }
  std::vector<const File*> slowest;
  for (const File& file : files) slowest.push_back(&file);
  std::sort(slowest.begin(), slowest.end(),
            [](const File* a, const File* b) { return a->bestMs > b->bestMs; });
  std::printf("files %zu (%.1f MB), opened %d, pages %ld\n", files.size(), totalBytes / 1e6,
              opened, pages);
  std::printf("slowest:\n");
  for (size_t i = 0; i < slowest.size() && i < 5; ++i)
    std::printf("  %8.3f ms  %s\n", slowest[i]->bestMs, slowest[i]->path.c_str() + corpus.size() + 1);
  std::printf("engine total: %.1f ms (best of %d rounds)\n", bestTotal, kRounds);
  return 0;
}
