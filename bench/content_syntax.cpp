// Content tokenising speed: the decoded content of the corpus's largest pages
// run through the content syntax machine in 20480-byte chunks, as the
// progressive parser feeds it. Decoding is done beforehand and not timed.
// Prints MB/s and operators per second for each of the largest pages and in all.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/codec/filtered_stream.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/content_syntax.h"
#include "tests/support/corpus_manifest.h"
#include "tools/support/disk_file_access.h"

namespace {

constexpr int32_t kChunk = 20480;
constexpr size_t kLargestPages = 10;

// Carries out no operators, so the time is that of the syntax machine plus a counter.
class CountingSink : public vz::ContentOperatorSink {
 public:
  bool DispatchOperator(vz::ContentSyntaxMachine& machine, vz::ByteStringView keyword) override {
    ++operators;
    // The machine is told to read the image data that follows; otherwise those bytes would be
    // taken for ordinary content. An inline image adds one to the count here and another when
    // FinishInlineImage is called.
    if (keyword == "BI") machine.BeginInlineImage();
    return true;
  }
  void FinishInlineImage(vz::ContentSyntaxMachine&) override { ++operators; }
  long operators = 0;
};

// The streams of a Contents array stay separate so that Tokenise can finish each one in turn.
// bytes is the sum of their sizes and the key for sorting.
struct PageContent {
  std::string name;
  std::vector<std::string> streams;
  size_t bytes = 0;
};

// Adds one decoded stream to the page. A null stream or one without a reader is passed over,
// leaving the page's other streams in place.
void AppendDecoded(const vz::PdfStream* stream, PageContent& page) {
  if (!stream) return;
  vz::FilteredStreamReader* reader = vz::FilteredStreamReader::Create(stream);
  if (!reader) return;
  std::string data;
  uint8_t block[kChunk];
  while (uint32_t got = vz::FilteredStreamReader::ReadBlock(reader, block, kChunk)) {
    data.append(reinterpret_cast<const char*>(block), got);
  }
  vz::Delete(reader);
  // The size has to be added before the next line moves the data away.
  page.bytes += data.size();
  page.streams.push_back(std::move(data));
}

// Everything kept is copied out as decoded text, so the document can close on return. The price is
// that the content of all collected pages is in memory together until main ends.
void CollectPages(const vz_test::CorpusFile& file, std::vector<PageContent>& pages) {
  vz::DocumentParser parser;
  if (!file.userPassword.empty())
    parser.SetPassword(vz::ByteString(file.userPassword.data(),
                                      static_cast<int32_t>(file.userPassword.size())));
  vz::DiskFileAccess* access = vz::DiskFileAccess::Open(file.path.c_str());
  // A file that cannot be opened or loaded adds no pages, and the run goes on with the next one.
  if (!access || parser.LoadDocument(access) != vz::kLoadOk) return;
  vz::Document* document = parser.GetDocument();
  const int32_t count = std::min<int32_t>(document->CountPages(), 2000);
  for (int32_t i = 0; i < count; ++i) {
    vz::PdfDictionary* dict = document->GetPageDict(i);
    if (!dict) continue;
    PageContent page;
    page.name = file.name + " page " + std::to_string(i + 1);
    vz::PdfObject* contents = dict->GetElementValue("Contents");
    if (contents && contents->IsStream()) AppendDecoded(contents->AsStream(), page);
    if (contents && contents->IsArray()) {
      for (int32_t s = 0; s < contents->AsArray()->GetCount(); ++s)
        AppendDecoded(contents->AsArray()->GetStream(s), page);
    }
    // Pages that decoded to nothing are dropped, so no rate is worked out for zero bytes.
    if (page.bytes) pages.push_back(std::move(page));
  }
}

// Best of a few runs: seconds and operators.
double Tokenise(const PageContent& page, long& operators) {
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    CountingSink sink;
    vz::ContentSyntaxMachine machine(&sink);
    for (const std::string& stream : page.streams) {
      // The last chunk is whatever remains: 50000 bytes are fed as 20480, 20480 and 9040. A
      // stopped machine gets no more chunks, though page.bytes still counts the whole stream.
      for (size_t at = 0; at < stream.size() && !machine.IsStopped(); at += kChunk) {
        const size_t size = std::min<size_t>(kChunk, stream.size() - at);
        machine.FeedContent(reinterpret_cast<const uint8_t*>(stream.data()) + at,
                            static_cast<int32_t>(size));
      }
      // Called once per stream rather than once per page, so the machine is told that a stream has
      // ended before the next one's first chunk. It runs even if the machine stopped early.
      machine.FinishContent();
    }
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    operators = sink.operators;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  vz::InstallStreamCodecs();
  const std::string corpus = argc > 1 ? argv[1] : vz_test::CorpusDir();
  std::vector<PageContent> pages;
  for (const vz_test::CorpusFile& file : vz_test::ReadCorpusManifest(corpus)) CollectPages(file, pages);
  if (pages.empty()) {
    std::fprintf(stderr, "bench_content_syntax: no page content found in %s\n", corpus.c_str());
    return 1;
  }
  // Largest first, so the loop below only has to take the front of the list; it copes with fewer
  // than ten pages.
  std::sort(pages.begin(), pages.end(),
            [](const PageContent& a, const PageContent& b) { return a.bytes > b.bytes; });
  double seconds = 0;
  size_t bytes = 0;
  long operators = 0;
  std::printf("%-60s %10s %8s %12s\n", "page", "bytes", "MB/s", "ops/s");
  for (size_t i = 0; i < pages.size() && i < kLargestPages; ++i) {
    long pageOperators = 0;
    const double pageSeconds = Tokenise(pages[i], pageOperators);
    std::printf("%-60s %10zu %8.1f %12.0f\n", pages[i].name.c_str(), pages[i].bytes,
                pages[i].bytes / pageSeconds / 1e6, pageOperators / pageSeconds);
    // The totals cover only the pages printed, and the final rates are total work over total time,
    // not a mean of the rows.
    seconds += pageSeconds;
    bytes += pages[i].bytes;
    operators += pageOperators;
  }
  std::printf("%-60s %10zu %8.1f %12.0f\n", "all", bytes, bytes / seconds / 1e6, operators / seconds);
  return 0;
}
