// The content of the corpus's pages gives the same operators and operands
// whether it is fed whole, in the progressive parser's 20480-byte chunks or
// in odd small pieces.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/codec/filtered_stream.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/content_syntax.h"
#include "tests/page/content_trace.h"
#include "tests/support/corpus_manifest.h"

namespace vz_test {
namespace {

// Decodes the content streams of the first pages of each corpus file and runs them through the
// content syntax machine three times, cut differently each time. The machine reports to a sink
// that writes a text trace, and the trace of the uncut feeding is the reference for the other two.
// Files that do not load and pages without streams are passed over, so a minimum page count at the
// end keeps the test from passing on nothing.
constexpr int32_t kPagesPerFile = 2;
// A limit per stream, not per page. It is tested after a block is appended, so a stream can reach
// 65536 + 4096 bytes before reading stops.
constexpr size_t kMaxContentBytes = 64 * 1024;

// A null stream, or one for which no reader can be made, gives an empty string and not an error.
std::string Decoded(const vz::PdfStream* stream) {
  std::string data;
  vz::FilteredStreamReader* reader = stream ? vz::FilteredStreamReader::Create(stream) : nullptr;
  if (!reader) return data;
  uint8_t block[4096];
  while (uint32_t got = vz::FilteredStreamReader::ReadBlock(reader, block, sizeof block)) {
    data.append(reinterpret_cast<const char*>(block), got);
    if (data.size() > kMaxContentBytes) break;
  }
  vz::Delete(reader);
  return data;
}

// Contents may be one stream or an array, of which the first 64 elements are taken. An element
// that yields no data still adds an empty string, so the page counts as having streams.
std::vector<std::string> PageStreams(vz::PdfDictionary* page) {
  std::vector<std::string> streams;
  vz::PdfObject* contents = page ? page->GetElementValue("Contents") : nullptr;
  if (contents && contents->IsStream()) streams.push_back(Decoded(contents->AsStream()));
  if (contents && contents->IsArray()) {
    for (int32_t i = 0; i < contents->AsArray()->GetCount() && i < 64; ++i)
      streams.push_back(Decoded(contents->AsArray()->GetStream(i)));
  }
  return streams;
}

// The trace with the streams fed in pieces of the given size (0: whole).
std::string TraceInPieces(const std::vector<std::string>& streams, size_t piece) {
  TraceSink sink;
  vz::ContentSyntaxMachine machine(&sink);
  for (const std::string& stream : streams) {
    // Whole feeding is a single step of the stream's length. With pieces of 7, a stream of 20
    // bytes goes in as 7, 7 and 6.
    const size_t step = piece ? piece : std::max<size_t>(stream.size(), 1);
    for (size_t at = 0; at < stream.size() && !machine.IsStopped(); at += step) {
      machine.FeedContent(reinterpret_cast<const uint8_t*>(stream.data()) + at,
                          static_cast<int32_t>(std::min(step, stream.size() - at)));
    }
    // A stopped machine gets neither the end of this stream nor the streams after it. Otherwise
    // each stream is finished on its own, so stream ends fall at the same places in every feeding.
    if (machine.IsStopped()) break;
    machine.FinishContent();
  }
  // The extra line tells a run that was stopped from one that reached the end with the same
  // operators.
  return sink.trace + (machine.IsStopped() ? "stop\n" : "");
}

TEST(CorpusContentSyntax, PiecesDoNotChangeTheOperators) {
  const std::vector<CorpusFile> files = ReadCorpusManifest();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  int pages = 0;
  for (const CorpusFile& file : files) {
    const std::string bytes = ReadWholeFile(file.path);
    vz::DocumentParser parser;
    if (!file.userPassword.empty())
      parser.SetPassword(vz::ByteString(file.userPassword.data(),
                                        static_cast<int32_t>(file.userPassword.size())));
    if (parser.LoadDocument(vz::MemoryFileAccess::Create(
            bytes.data(), static_cast<uint32_t>(bytes.size()))) != vz::kLoadOk)
      continue;
    vz::Document* document = parser.GetDocument();
    for (int32_t i = 0; i < document->CountPages() && i < kPagesPerFile; ++i) {
      const std::vector<std::string> streams = PageStreams(document->GetPageDict(i));
      if (streams.empty()) continue;
      ++pages;
      const std::string whole = TraceInPieces(streams, 0);
      EXPECT_EQ(TraceInPieces(streams, 20480), whole) << file.name << " page " << i + 1;
      // Pieces this small cut through the middle of numbers, names, strings and operators, which
      // the larger chunks seldom do.
      EXPECT_EQ(TraceInPieces(streams, 7), whole) << file.name << " page " << i + 1;
    }
  }
  EXPECT_GT(pages, 50);
}

}  // namespace
}  // namespace vz_test
