// Content parsing speed: the corpus's largest pages (by decoded content)
// parsed by the progressive content parser into page objects, content read
// through its filters in 20480-byte blocks as the viewer does. Each page is
// parsed a few times (resources cached after the first) and the best time is
// kept. Prints MB/s of decoded content and page objects per second (objects
// inside forms counted) for each page and in all.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/codec/filtered_stream.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/content_parser.h"
#include "engine/page/form_object.h"
#include "engine/page/page.h"
#include "engine/page/page_module.h"
#include "engine/page/page_object.h"
#include "tests/support/corpus_manifest.h"
#include "tools/support/disk_file_access.h"

namespace {

constexpr uint32_t kBlock = vz::ContentParser::kBlockSize;
constexpr size_t kLargestPages = 10;
constexpr int kRounds = 3;

// file points into the manifest vector in main, which must therefore stay alive and unchanged
// while these are in use. index counts from 0.
struct PageRef {
  const vz_test::CorpusFile* file;
  int32_t index;
  size_t bytes;
};

// A missing stream or one without a reader counts as 0 bytes, so a page with nothing else is left
// out of the ranking. The data is read only to be measured.
size_t DecodedSize(const vz::PdfStream* stream) {
  vz::FilteredStreamReader* reader = stream ? vz::FilteredStreamReader::Create(stream) : nullptr;
  if (!reader) return 0;
  size_t size = 0;
  // Static to keep the block off the stack. Its contents are thrown away, but the function must
  // not run on two threads at once.
  static uint8_t block[kBlock];
  while (uint32_t got = vz::FilteredStreamReader::ReadBlock(reader, block, kBlock)) size += got;
  vz::Delete(reader);
  return size;
}

// Contents may be one stream or an array whose streams are added up; anything else gives 0.
// Streams of forms are not measured here, although CountObjects does count the objects inside
// them.
size_t ContentSize(vz::PdfDictionary* pageDict) {
  vz::PdfObject* contents = pageDict ? pageDict->GetElementValue("Contents") : nullptr;
  if (!contents) return 0;
  if (contents->IsStream()) return DecodedSize(contents->AsStream());
  size_t size = 0;
  if (contents->IsArray()) {
    for (int32_t i = 0; i < contents->AsArray()->GetCount(); ++i) {
      size += DecodedSize(contents->AsArray()->GetStream(i));
    }
  }
  return size;
}

// A loaded document (the parser owns it), read where the file lies.
struct OpenFile {
  // The password has to be set before LoadDocument, which needs it to open an encrypted file.
  // Callers must check ok before using the document, and the document is gone once this object is
  // destroyed.
  explicit OpenFile(const vz_test::CorpusFile& file) {
    if (!file.userPassword.empty())
      parser.SetPassword(vz::ByteString(file.userPassword.data(),
                                        static_cast<int32_t>(file.userPassword.size())));
    vz::DiskFileAccess* access = vz::DiskFileAccess::Open(file.path.c_str());
    ok = access && parser.LoadDocument(access) == vz::kLoadOk;
  }
  vz::DocumentParser parser;
  bool ok = false;
};

// A form counts as one object plus everything inside it, at any depth: three plain objects and a
// form holding five give 3 + 1 + 5 = 9.
long CountObjects(const vz::ContentHolder& holder) {
  long count = 0;
  vz::Position position = holder.GetObjectList().GetHeadPosition();
  while (position) {
    // GetNext also moves position on, which is what ends the loop.
    const auto* object = static_cast<const vz::PageObject*>(holder.GetObjectList().GetNext(position));
    ++count;
    if (object->GetKind() == vz::PageObjectKind::Form) {
      const vz::FormContent* form = static_cast<const vz::FormObject*>(object)->GetForm();
      // A form object without content still counts as one.
      if (form) count += CountObjects(*form);
    }
  }
  return count;
}

// Each round builds a new page and parser, and the clock covers loading the page as well as
// parsing it. objects is overwritten, not added to, so it holds the last round's count.
double ParsePage(vz::Document* document, int32_t index, long& objects) {
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    vz::Page page;
    page.Load(document, document->GetPageDict(index), false);
    vz::ContentParser parser;
    vz::ProgressiveStatus status = parser.Start(&page, nullptr, nullptr);
    while (status == vz::ProgressiveStatus::ToBeContinued) status = parser.Continue(nullptr);
    // The clock is read before the objects are counted, so the recursive walk does not add to the
    // time.
    best = std::min(best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    objects = CountObjects(page);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  vz::InstallStreamCodecs();
  vz::CreateModuleManager();
  vz::CreatePageModule();
  const std::string corpus = argc > 1 ? argv[1] : vz_test::CorpusDir();
  const std::vector<vz_test::CorpusFile> files = vz_test::ReadCorpusManifest(corpus);
  std::vector<PageRef> pages;
  // The first pass only measures. Each document closes at the end of its turn, so a page is
  // remembered by file and index rather than by pointer.
  for (const vz_test::CorpusFile& file : files) {
    OpenFile open(file);
    if (!open.ok) continue;
    vz::Document* document = open.parser.GetDocument();
    // At most 2000 pages of a file are considered, which bounds the time spent on very long
    // documents.
    const int32_t count = std::min<int32_t>(document->CountPages(), 2000);
    for (int32_t i = 0; i < count; ++i) {
      const size_t bytes = ContentSize(document->GetPageDict(i));
      // Pages without decoded content are dropped, which lets the check below report a corpus that
      // yields nothing.
      if (bytes) pages.push_back({&file, i, bytes});
    }
  }
  if (pages.empty()) {
    std::fprintf(stderr, "bench_content_parse: no page content found in %s\n", corpus.c_str());
    return 1;
  }
  std::sort(pages.begin(), pages.end(),
            [](const PageRef& a, const PageRef& b) { return a.bytes > b.bytes; });
  double seconds = 0;
  size_t bytes = 0;
  long objects = 0;
  std::printf("%-60s %10s %8s %8s %12s\n", "page", "bytes", "objects", "MB/s", "objects/s");
  for (size_t i = 0; i < pages.size() && i < kLargestPages; ++i) {
    // Opened afresh for every page, even when two come from one file, so nothing cached in one
    // document helps the next page. Only the rounds inside ParsePage share a document.
    OpenFile open(*pages[i].file);
    if (!open.ok) continue;
    long pageObjects = 0;
    const double pageSeconds = ParsePage(open.parser.GetDocument(), pages[i].index, pageObjects);
    const std::string name = pages[i].file->name + " page " + std::to_string(pages[i].index + 1);
    std::printf("%-60s %10zu %8ld %8.1f %12.0f\n", name.c_str(), pages[i].bytes, pageObjects,
                pages[i].bytes / pageSeconds / 1e6, pageObjects / pageSeconds);
    // The last row divides total bytes by total time, so slow pages weigh more than in a mean of
    // the rates: 10 MB in 1 s and 10 MB in 0.25 s give 16 MB/s, not 25.
    seconds += pageSeconds;
    bytes += pages[i].bytes;
    objects += pageObjects;
  }
  std::printf("%-60s %10zu %8ld %8.1f %12.0f\n", "all", bytes, objects, bytes / seconds / 1e6,
              objects / seconds);
  vz::DestroyModuleManager(vz::GetModuleManager());
  return 0;
}
