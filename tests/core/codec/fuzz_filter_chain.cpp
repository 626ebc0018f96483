// libFuzzer target for the stream filter chain. The input's first bytes choose
// a chain of one to three filters with their parameters and a chunk size; the
// rest is the raw stream. The chain must decode without faults, give the same
// bytes when fed in chunks as when fed at once, and the block reader must give
// those bytes too. Every chain shares one output bound of kOutputCap bytes
// (the block reader's through a document budget with that much left), so
// that chains which multiply their input (fax over fax) end quickly; where a
// bound is reached, where each stage was cut depends on the chunks, and only
// prefixes are compared.
//
// Layout: [filter count] [chunk selector] then per filter [kind] [p1] [p2],
// then the data. See tests/data/codec/filter/make_seeds.py.
//
// fuzz-seeds: tests/data/codec/filter/seeds

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/codec/filtered_stream.h"
#include "engine/core/codec/stream_filter.h"
#include "engine/core/container/binary_buffer.h"
#include "engine/core/objects/decode_budget.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/syntax_reader.h"

namespace {

// What every stage of a chain may produce together, to keep runs quick.
constexpr uint32_t kOutputCap = 1 << 20;

const uint32_t kChunks[] = {1, 2, 3, 7, 64, 509, 4096, 20480};

std::string FilterEntry(uint8_t kind, uint8_t p1, uint8_t p2, std::string* params) {
  char text[200];
  const int bpcs[] = {1, 2, 4, 8, 16};
  switch (kind % 11) {
    case 0:
      *params = "null";
      return "/FlateDecode";
    case 1:
      *params = "null";
      return "/LZWDecode";
    case 2:
      *params = "<< /EarlyChange 0 >>";
      return "/LZWDecode";
    case 3:
      *params = "null";
      return "/ASCII85Decode";
    case 4:
      *params = "null";
      return "/ASCIIHexDecode";
    case 5:
      *params = "null";
      return "/RunLengthDecode";
    case 6:
      std::snprintf(text, sizeof(text),
                    "<< /K %d /EndOfLine %s /EncodedByteAlign %s /BlackIs1 %s /Columns %d /Rows %d >>",
                    (p1 & 3) == 3 ? 4 : (p1 & 3) - 1, p1 & 4 ? "true" : "false",
                    p1 & 8 ? "true" : "false", p1 & 16 ? "true" : "false", p2 ? p2 * 8 : 1728, (p1 >> 5) * 8);
      *params = text;
      return "/CCITTFaxDecode";
    case 7:
      *params = "null";
      return "/DCTDecode";
    default: {
      const char* name = kind % 11 == 10 ? "/LZWDecode" : "/FlateDecode";
      const int predictor = kind % 11 == 9 ? 2 : 10 + (p1 & 3);
      std::snprintf(text, sizeof(text), "<< /Predictor %d /Colors %d /BitsPerComponent %d /Columns %d >>",
                    predictor, 1 + (p1 >> 2) % 4, bpcs[(p1 >> 4) % 5], 1 + p2);
      *params = text;
      return name;
    }
  }
}

vz::PdfDictionary* ParseDict(const std::string& text) {
  vz::MemoryFileAccess file(text.data(), static_cast<uint32_t>(text.size()));
  vz::SyntaxReader reader;
  reader.AttachFile(&file, 0);
  vz::PdfObject* object = reader.ReadObject(nullptr, 0, 0);
  if (object && !object->IsDictionary()) {
    vz::PdfObject::Release(object);
    return nullptr;
  }
  return object ? object->AsDictionary() : nullptr;
}

// Pushes data in chunks (0: at once), then finishes the chain unless it
// reached its output bound (*capped): a stage cut in the middle of its input
// would flush a tail of its own, and the outputs would no longer be prefixes
// of one another.
std::vector<uint8_t> Run(const vz::PdfDictionary* dict, const uint8_t* data, size_t size, uint32_t chunk,
                         bool* capped) {
  std::vector<uint8_t> result;
  *capped = false;
  vz::StreamFilter* chain = vz::BuildFilterChain(dict);
  if (!chain) return std::vector<uint8_t>(data, data + size);
  chain->SetChainOutputLimit(kOutputCap);
  vz::BinaryBuffer out;
  if (chunk == 0) chunk = size ? static_cast<uint32_t>(size) : 1;
  for (size_t at = 0; at < size && !chain->IsChainAtEnd(); at += chunk) {
    const uint32_t n = static_cast<uint32_t>(size - at < chunk ? size - at : chunk);
    chain->FilterIn(data + at, n, out);
  }
  *capped = chain->GetChainOutputUsed() >= kOutputCap;
  if (!*capped) chain->FilterFinish(out);
  if (out.GetBuffer()) result.assign(out.GetBuffer(), out.GetBuffer() + out.GetLength());
  vz::Delete(chain);
  return result;
}

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_filter_chain: %s\n", what);
    std::abort();
  }
}

bool SamePrefix(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  return n == 0 || std::memcmp(a.data(), b.data(), n) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 2) return 0;
  const int count = 1 + input[0] % 3;
  const uint32_t chunk = kChunks[input[1] % 8];
  size_t at = 2;
  std::string filters;
  std::string params;
  for (int i = 0; i < count && at + 3 <= size; ++i, at += 3) {
    std::string p;
    filters += FilterEntry(input[at], input[at + 1], input[at + 2], &p) + " ";
    params += p + " ";
  }
  const uint8_t* data = input + at;
  const size_t dataSize = size - at;
  vz::PdfDictionary* dict = ParseDict("<< /Filter [" + filters + "] /DecodeParms [" + params + "] >>");
  Check(dict != nullptr, "dictionary");

  bool cappedWhole = false;
  bool cappedChunked = false;
  const std::vector<uint8_t> whole = Run(dict, data, dataSize, 0, &cappedWhole);
  const std::vector<uint8_t> chunked = Run(dict, data, dataSize, chunk, &cappedChunked);
  if (cappedWhole || cappedChunked) {
    Check(SamePrefix(whole, chunked), "chunked output differs (capped)");
  } else {
    Check(whole == chunked, "chunked output differs");
  }

  // The block reader over a memory stream, in requests of the chunk size.
  uint8_t* copy = static_cast<uint8_t*>(vz::MemAlloc(dataSize ? dataSize : 1));
  if (dataSize) std::memcpy(copy, data, dataSize);
  vz::PdfStream* stream = vz::New<vz::PdfStream>(copy, static_cast<uint32_t>(dataSize), dict);
  vz::DecodeBudget budget;
  budget.Reset();
  budget.Charge(0, static_cast<uint32_t>(budget.GetLimit()) - kOutputCap);
  stream->SetDecodeBudget(&budget);
  vz::FilteredStreamReader* reader = vz::FilteredStreamReader::Create(stream);
  std::vector<uint8_t> read;
  std::vector<uint8_t> buffer(chunk);
  for (;;) {
    const uint32_t n = vz::FilteredStreamReader::ReadBlock(reader, buffer.data(), chunk);
    if (n == 0) break;
    read.insert(read.end(), buffer.begin(), buffer.begin() + n);
  }
  // The reader finishes its chain even when the budget cut it: then only the
  // bound is checked.
  const bool cappedRead = budget.GetUsed() >= budget.GetLimit();
  if (cappedRead) {
    Check(read.size() <= kOutputCap, "reader output passes the budget");
  } else if (cappedWhole) {
    Check(SamePrefix(read, whole), "reader output differs (capped)");
  } else {
    Check(read == whole, "reader output differs");
  }
  vz::FilteredStreamReader::Destroy(reader);
  vz::Delete(reader);
  vz::PdfObject::Release(stream);
  return 0;
}
