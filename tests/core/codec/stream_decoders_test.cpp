/*
 * Runs the whole-buffer decoders and predictors over known streams, hand-made edge cases and
 * damaged data. Most tests go through RunStep, which applies one filter to a byte vector and takes
 * over the buffer that the decoder allocated, so steps can be chained as in a stream's filter
 * list. Tests that need the stop position, the exact result code or the allocation sizes call the
 * decoders directly. A decoder reports failure with a negative result; damaged input is often no
 * failure but simply ends the output early.
 */
#include "engine/core/codec/stream_decoders.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "engine/core/base/memory.h"
#include "tests/core/codec/codec_test_util.h"

namespace vz {
namespace {

using vz_test::Bytes;
using vz_test::DataPath;

// Takes ownership: the decoders allocate from the engine heap, so the block goes back through
// MemFree and the caller's pointer is dead afterwards.
Bytes Adopt(uint8_t* data, uint32_t size) {
  Bytes bytes(data, data + size);
  MemFree(data);
  return bytes;
}

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// One step of a filter chain over plain buffers.
enum class Filter { Flate, Lzw, A85, Hex, RunLength };

// With hasParams false the Flate and LZW decoders get a null pointer, as for a stream without
// decode parameters. The other filters ignore both fields.
struct Step {
  Filter filter;
  FlateLzwParams params;
  bool hasParams;
};

// Any result of 0 or more is success, since some decoders return the position where they stopped.
// On failure *out keeps its old contents.
bool RunStep(const Step& step, const Bytes& in, Bytes* out) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  int result = -1;
  const uint32_t n = static_cast<uint32_t>(in.size());
  switch (step.filter) {
    case Filter::Flate:
    case Filter::Lzw:
      result = DecodeFlateLzwWithParams(step.filter == Filter::Lzw, in.data(), n,
                              step.hasParams ? &step.params : nullptr, 0, &data, &size);
      break;
    case Filter::A85:
      result = Ascii85Decode(in.data(), n, &data, &size);
      break;
    case Filter::Hex:
      result = HexDecode(in.data(), n, &data, &size);
      break;
    case Filter::RunLength:
      result = RunLengthDecode(in.data(), n, &data, &size);
      break;
  }
  if (result < 0) return false;
  *out = Adopt(data, size);
  return true;
}

// EarlyChange defaults to 1, the PDF default, so that only the LZW cases need to name it.
FlateLzwParams Params(int predictor, int colors, int bpc, int columns, int earlyChange = 1) {
  FlateLzwParams p;
  p.predictor = predictor;
  p.colors = colors;
  p.bitsPerComponent = bpc;
  p.columns = columns;
  p.earlyChange = earlyChange;
  return p;
}

// Streams made with Ghostscript and zlib; expected bytes from qpdf (see
// tests/data/codec/make_fixtures.py).
TEST(StreamDecodersTest, FixturesMatchQpdf) {
  // The names spell out the parameters: tiff_c3_b4_w5 has 3 colours, 4 bits and 5 columns. The PNG
  // cases use different predictor numbers from 10 to 15, but the tag byte in front of each row
  // decides how that row is undone.
  struct Case {
    const char* name;
    Filter filter;
    FlateLzwParams params;
  } cases[] = {
      {"lzw_ec0", Filter::Lzw, Params(0, 1, 8, 1, 0)},
      {"lzw_ec1", Filter::Lzw, Params(0, 1, 8, 1, 1)},
      {"tiff_c3_b8_w23", Filter::Flate, Params(2, 3, 8, 23)},
      {"tiff_c1_b1_w37", Filter::Flate, Params(2, 1, 1, 37)},
      {"tiff_c2_b2_w9", Filter::Flate, Params(2, 2, 2, 9)},
      {"tiff_c3_b4_w5", Filter::Flate, Params(2, 3, 4, 5)},
      {"tiff_c2_b16_w6", Filter::Flate, Params(2, 2, 16, 6)},
      {"png_c3_b8_w17", Filter::Flate, Params(15, 3, 8, 17)},
      {"png_c1_b16_w9", Filter::Flate, Params(12, 1, 16, 9)},
      {"png_c1_b1_w21", Filter::Flate, Params(10, 1, 1, 21)},
      {"png_c4_b8_w5", Filter::Flate, Params(14, 4, 8, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes raw = vz_test::ReadFile(DataPath(std::string(c.name) + ".raw"));
    Bytes expected = vz_test::ReadFile(DataPath(std::string(c.name) + ".out"));
    ASSERT_FALSE(raw.empty());
    Bytes decoded;
    ASSERT_TRUE(RunStep({c.filter, c.params, true}, raw, &decoded));
    EXPECT_TRUE(decoded == expected) << decoded.size() << " bytes, expected " << expected.size();
  }
  // The early-change variants are not interchangeable.
  Bytes raw = vz_test::ReadFile(DataPath("lzw_ec0.raw"));
  Bytes decoded;
  // The wrong variant still decodes without an error; only the bytes differ. A wrong default would
  // therefore go unnoticed without this comparison.
  ASSERT_TRUE(RunStep({Filter::Lzw, Params(0, 1, 8, 1, 1), true}, raw, &decoded));
  EXPECT_FALSE(decoded == vz_test::ReadFile(DataPath("lzw_ec0.out")));
}

// Real streams of the corpus, decoded here and by qpdf.
TEST(StreamDecodersTest, CorpusStreamsMatchQpdf) {
  VZ_ASSERT_TOOL("qpdf");
  const FlateLzwParams none;
  struct Case {
    const char* file;
    int object;
    std::vector<Step> chain;
  } cases[] = {
      {"openpreserve-format-corpus/webCapture.pdf", 6, {{Filter::Flate, Params(12, 1, 8, 5), true}}},
      {"pdfminer-six/simple5.pdf", 49, {{Filter::Flate, Params(12, 1, 8, 7), true}}},
      {"openpreserve-format-corpus/webCapture.pdf", 154, {{Filter::Flate, Params(0, 1, 8, 128), true}}},
      {"generated/tcpdf-examples/example_009.pdf", 10, {{Filter::Flate, Params(15, 1, 8, 28), true}}},
      {"debian/asymptote-doc/asymptote.pdf", 1779, {{Filter::Flate, Params(15, 3, 8, 256), true}}},
      {"pdfminer-six/issue-1057-tiff-predictor.pdf", 6, {{Filter::Flate, Params(2, 1, 8, 600), true}}},
      {"verapdf-corpus/verapdf-6-1-10-t01-fail-c.pdf", 12, {{Filter::Lzw, none, false}}},
      {"pypdf-sample-files/imagemagick-lzw.pdf", 8, {{Filter::Lzw, none, false}}},
      {"pypdf-sample-files/imagemagick-ASCII85Decode.pdf", 8, {{Filter::A85, none, false}}},
      {"pikepdf/rle.pdf", 11, {{Filter::A85, none, false}}},
      {"verapdf-corpus/verapdf-6-1-2-t01-pass-a.pdf", 7, {{Filter::Hex, none, false}}},
      {"pikepdf/rle.pdf", 8, {{Filter::RunLength, none, false}}},
      {"debian/circuit-macros/keyboard.pdf", 8, {{Filter::RunLength, none, false}}},
      {"pypdf-sample-files/inline-image.pdf", 7, {{Filter::A85, none, false}, {Filter::Flate, none, false}}},
  };
  for (const Case& c : cases) {
    std::string path = vz_test::CorpusPath(c.file);
    SCOPED_TRACE(std::string(c.file) + " object " + std::to_string(c.object));
    // A corpus file that is not there skips its case instead of failing the test.
    if (!vz_test::FileExists(path)) continue;
    std::string show = "qpdf --show-object=" + std::to_string(c.object) + " ";
    bool ok = false;
    // The raw form is the stream as stored, which is our input; the filtered form below is the
    // result to reach.
    Bytes raw = vz_test::RunCommand(show + "--raw-stream-data " + vz_test::Quote(path) + " 2>/dev/null", &ok);
    Bytes expected =
        vz_test::RunCommand(show + "--filtered-stream-data " + vz_test::Quote(path) + " 2>/dev/null");
    ASSERT_FALSE(raw.empty());
    ASSERT_FALSE(expected.empty());
    Bytes current = raw;
    // Filters apply in list order, each one reading what the one before it produced. The last case
    // undoes ASCII85 first and then inflates.
    for (const Step& step : c.chain) {
      Bytes next;
      ASSERT_TRUE(RunStep(step, current, &next));
      current.swap(next);
    }
    EXPECT_TRUE(current == expected) << current.size() << " bytes, expected " << expected.size();
  }
}

// The stop value is the position just after the end marker, or the input length when there is
// none. A final group of n digits gives n - 1 bytes after being filled up with the highest digit:
// "9`" has the digits 24 and 63, and filling up with 84 gives 1292118999, whose top byte is 77,
// 'M'. Filling up with zeros would give 76.
TEST(StreamDecodersTest, Ascii85Cases) {
  struct Case {
    const char* in;
    Bytes out;
    int stop;
  } cases[] = {
      {"z~>", {0, 0, 0, 0}, 3},
      {"9`~>", {'M'}, 4},                     // two digits give one byte
      {"9jqo^~>", {'M', 'a', 'n', ' '}, 7},
      {"9jqo^Bla~>", {'M', 'a', 'n', ' ', 'i', 's'}, 10},
      {" 9j\nqo ^\x01z~>", {'M', 'a', 'n', ' ', 0, 0, 0, 0}, 12},  // junk skipped
      {"9jq z o^~>", {'M', 'a', 'n', ' '}, 10},                    // z inside a group ignored
      {"9~>", {}, 3},                         // one digit gives nothing
      {"9`~", {'M'}, 3},                      // a lone tilde ends the data
      {"9`~x9jqo^", {'M'}, 3},
      {"9jqo^", {'M', 'a', 'n', ' '}, 5},     // no end marker
      {"", {}, 0},
      {"~>9jqo^", {}, 2},
  };
  for (const Case& c : cases) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    Bytes in = ToBytes(c.in);
    int stop = Ascii85Decode(in.data(), static_cast<uint32_t>(in.size()), &data, &size);
    EXPECT_EQ(stop, c.stop) << c.in;
    EXPECT_TRUE(Adopt(data, size) == c.out) << c.in;
  }
}

// In run-length data a byte below 128 copies that many bytes plus one, a byte above 128 repeats
// the next byte 257 minus that many times, and 128 ends the data. So 254 repeats 'x' three times
// and 129 repeats 'z' 128 times. Missing input is made up with zeros: 200 with nothing after it
// gives 57 of them.
TEST(StreamDecodersTest, HexAndRunLengthCases) {
  struct Case {
    Filter filter;
    Bytes in;
    Bytes out;
  } cases[] = {
      {Filter::Hex, ToBytes("48 65\n6c6C6f>"), ToBytes("Hello")},
      {Filter::Hex, ToBytes("4g8"), {0x48}},              // garbage skipped
      {Filter::Hex, ToBytes("486>6c"), {0x48, 0x60}},     // odd final digit, '>' ends
      {Filter::Hex, ToBytes(""), {}},
      {Filter::RunLength, {2, 'a', 'b', 'c', 254, 'x', 128, 5, 'y'}, ToBytes("abcxxx")},
      {Filter::RunLength, {0, 'q'}, ToBytes("q")},
      {Filter::RunLength, {129, 'z'}, Bytes(128, 'z')},
      {Filter::RunLength, {4, 'a', 'b'}, {'a', 'b', 0, 0, 0}},   // cut short: zero-filled
      {Filter::RunLength, {1, 'a', 'b', 200}, {'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {Filter::RunLength, {}, {}},
      {Filter::RunLength, {128, 0, 'a'}, {}},
  };
  for (const Case& c : cases) {
    Bytes out;
    ASSERT_TRUE(RunStep({c.filter, {}, false}, c.in, &out));
    EXPECT_TRUE(out == c.out) << std::string(c.in.begin(), c.in.end());
  }
}

// Code 256 clears the table, 257 ends the data and 258 is the first free entry. Every code after
// the first adds the previous string plus one byte, so 'a', 'b' makes 258 "ab". In 'a', 258, 259
// each code names the entry just being made: "a", "aa" and "aaa" give six letters. A table code
// straight after the start or a clear fails, because there is no previous string, while one beyond
// the table merely ends the output.
TEST(StreamDecodersTest, LzwCodeCases) {
  struct Case {
    const char* what;
    std::vector<uint32_t> codes;  // all 9 bits wide
    int result;  // -1 fails
    std::string out;
  } cases[] = {
      {"literals and a table code", {'a', 'b', 258, 257}, 0, "abab"},
      {"code equal to the next free one", {'a', 258, 259, 257}, 0, "aaaaaa"},
      {"first code from the table", {258, 'a', 257}, -1, ""},
      {"first code after a clear", {'a', 256, 259, 257}, -1, ""},
      {"code beyond the table ends the data", {'a', 'b', 300, 'c', 257}, 0, "ab"},
      {"clear restarts the table", {'a', 'b', 256, 'c', 'd', 258, 257}, 0, "abcdcd"},
      {"end code stops", {'x', 257, 'y'}, 0, "x"},
      {"no end code", {'x', 'y'}, 0, "xy"},
  };
  for (const Case& c : cases) {
    Bytes in = vz_test::PackLzwCodes(c.codes, 1);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    int result = DecodeFlateLzwWithParams(true, in.data(), static_cast<uint32_t>(in.size()), nullptr, 0, &data, &size);
    if (c.result < 0) {
      // Nothing is adopted on this path, as a failed decode hands over no output.
      EXPECT_EQ(result, -1) << c.what;
      continue;
    }
    ASSERT_GE(result, 0) << c.what;
    Bytes out = Adopt(data, size);
    EXPECT_EQ(std::string(out.begin(), out.end()), c.out) << c.what;
  }
  // One byte holds no full code; empty input is empty output.
  for (const Bytes& tiny : {Bytes{}, Bytes{0x61}}) {
    uint8_t* data = nullptr;
    // Starts at a wrong value so that the check below proves the decoder has set it.
    uint32_t size = 7;
    EXPECT_GE(DecodeFlateLzwWithParams(true, tiny.data(), static_cast<uint32_t>(tiny.size()), nullptr, 0, &data, &size), 0);
    EXPECT_EQ(size, 0u);
    MemFree(data);
  }
}

TEST(StreamDecodersTest, LzwWidthGrowsOneCodeLaterWithoutEarlyChange) {
  // 253 literals add entries 258..510. With EarlyChange 1 the next code is read
  // with 10 bits; with 0 it is still 9 bits wide.
  for (int earlyChange : {0, 1}) {
    LzwDecoder decoder;
    vz_test::BitWriter writer;
    // The first literal adds no entry, so 254 of them make the 253 entries. The modulo keeps the
    // values below 200, clear of the codes 256 and 257.
    for (int i = 0; i < 254; ++i) writer.Put(i % 200, 9);
    int width = earlyChange ? 10 : 9;
    writer.Put('Z', width);
    writer.Put(257, width);
    writer.Put(0, 8);
    const Bytes in = writer.bytes;
    uint32_t count = 1000;
    uint32_t inSize = static_cast<uint32_t>(in.size());
    Bytes out(1000);
    EXPECT_EQ(decoder.Decode(out.data(), &count, in.data(), &inSize, earlyChange), kLzwOk);
    // 254 literals and the 'Z'. A width change one code too early or too late would misread the
    // 'Z' and the end code.
    ASSERT_EQ(count, 255u) << "EarlyChange " << earlyChange;
    EXPECT_EQ(out[254], 'Z');
  }
}

// Tag 2 adds the row above and tag 1 adds the byte to the left. The first row has nothing above it
// and stays 1 2 3 4, the second becomes 2 3 4 5, and the third runs up as 5 10 15 20. With 14
// bytes the last row lacks one byte, which counts as 0, so its last value is 15 + 0 = 15 and the
// row keeps its full width.
TEST(StreamDecodersTest, PngPredictorRowsAndShortLastRow) {
  // Columns 4, one 8-bit colour: rows of 1 tag byte + 4 bytes.
  Bytes in = {2, 1, 2, 3, 4, 2, 1, 1, 1, 1, 1, 5, 5, 5, 5};
  for (size_t length : {15, 14}) {
    // The predictor may replace the buffer it is given, so this must be an engine heap block and
    // not the vector's memory.
    uint8_t* data = static_cast<uint8_t*>(MemAlloc(length));
    std::memcpy(data, in.data(), length);
    uint32_t size = static_cast<uint32_t>(length);
    ASSERT_TRUE(PngPredictor(&data, &size, 1, 8, 4));
    Bytes out = Adopt(data, size);
    ASSERT_EQ(out.size(), 12u) << length;
    Bytes expected = {1, 2, 3, 4, 2, 3, 4, 5, 5, 10, 15, static_cast<uint8_t>(length == 15 ? 20 : 15)};
    EXPECT_TRUE(out == expected) << length;
  }
  // Unknown tags copy the row.
  uint8_t* data = static_cast<uint8_t*>(MemAlloc(3));
  data[0] = 9;
  data[1] = 7;
  data[2] = 8;
  uint32_t size = 3;
  ASSERT_TRUE(PngPredictor(&data, &size, 1, 8, 2));
  EXPECT_TRUE(Adopt(data, size) == Bytes({7, 8}));
}

// Each full row is summed from its own start: 10 20 30 becomes 10 30 60. The last two bytes do not
// fill a row and stay as they are.
TEST(StreamDecodersTest, TiffPredictorLeavesPartialRowAlone) {
  Bytes data = {1, 1, 1, 10, 20, 30, 5, 5};  // rows of 3 bytes (Columns 3)
  ASSERT_TRUE(TiffPredictor(data.data(), static_cast<uint32_t>(data.size()), 1, 8, 3));
  EXPECT_TRUE(data == Bytes({1, 2, 3, 10, 30, 60, 5, 5}));
}

// Parameters that describe no usable row, or one whose size would overflow, must neither fail the
// decode nor alter the data. The inflated bytes come through as if no predictor had been named.
TEST(StreamDecodersTest, HostilePredictorParametersSkipThePredictor) {
  Bytes plain(300);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i);
  const Bytes deflated = vz_test::Deflate(plain);
  struct Case {
    int predictor, colors, bpc, columns;
  } cases[] = {
      {12, 0, 8, 4},   {12, 1, 0, 4},        {12, 1, 8, 0},  {12, -3, 8, 4},   {12, 1, -8, 4},
      {12, 1, 8, -1},  {12, 1, 3, 4},        {12, 1, 32, 4}, {12, 1 << 20, 8, 4},
      {12, 256, 16, 0x7FFFFFFF},              {2, 0, 8, 4},   {2, 1, 8, 0},     {2, 1, 7, 4},
      {2, 255, 16, 0x7FFFFFFF},               {2, 0x7FFFFFFF, 16, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    Bytes out;
    ASSERT_TRUE(RunStep({Filter::Flate, Params(c.predictor, c.colors, c.bpc, c.columns), true}, deflated, &out));
    EXPECT_TRUE(out == plain) << c.predictor << " " << c.colors << " " << c.bpc << " " << c.columns;
  }
  // Predictor 3 and 1 are no predictor here.
  for (int predictor : {1, 3, 9}) {
    Bytes out;
    ASSERT_TRUE(RunStep({Filter::Flate, Params(predictor, 1, 8, 4), true}, deflated, &out));
    EXPECT_TRUE(out == plain);
  }
}

TEST(StreamDecodersTest, EmptyInputGivesEmptyOutput) {
  for (Filter filter : {Filter::Flate, Filter::Lzw, Filter::A85, Filter::Hex, Filter::RunLength}) {
    // Filled beforehand, so an empty result shows that the step really replaced it.
    Bytes out{1};
    ASSERT_TRUE(RunStep({filter, Params(12, 1, 8, 4), true}, Bytes{}, &out));
    EXPECT_TRUE(out.empty());
  }
}

// Counts what the engine asks of the heap while a test runs.
struct TrackingHeap {
  // The largest single request, not the total. It is static because the allocator callbacks are
  // plain functions without an object behind them.
  static size_t largest;
  static void* Alloc(size_t size, SystemAllocator*) {
    largest = std::max(largest, size);
    // malloc(0) may return null, which would look like running out of memory.
    return std::malloc(size ? size : 1);
  }
  static void* Realloc(void* p, size_t size, SystemAllocator*) {
    largest = std::max(largest, size);
    // A size of 0 could free the block, so at least one byte is kept.
    return std::realloc(p, size ? size : 1);
  }
  static void Free(void* p, SystemAllocator*) { std::free(p); }
};
size_t TrackingHeap::largest = 0;

// Routes the engine heap through TrackingHeap for as long as the object lives. Blocks allocated
// inside the scope must also be freed inside it, because the manager they came from is destroyed
// at the end.
class TrackedHeapScope {
 public:
  TrackedHeapScope() {
    TrackingHeap::largest = 0;
    manager_ = CreateMemoryManager(&allocator_);
    SetMemoryManager(manager_);
  }
  ~TrackedHeapScope() {
    // Uninstalled before it is destroyed, so the engine is not left pointing at a dead manager.
    SetMemoryManager(nullptr);
    DestroyMemoryManager(manager_);
  }

 private:
  // The manager is created with the address of this member, so both must live equally long.
  SystemAllocator allocator_ = {TrackingHeap::Alloc, TrackingHeap::Realloc, TrackingHeap::Free};
  MemoryManager* manager_;
};

TEST(StreamDecodersTest, OutputIsBoundedByTheInput) {
  Bytes plain(5000, 'x');
  const Bytes deflated = vz_test::Deflate(plain);
  {
    // A hostile expected size does not claim memory the data cannot fill.
    TrackedHeapScope heap;
    uint8_t* data = nullptr;
    uint32_t size = 0, consumed = 0;
    ASSERT_TRUE(FlateDecodeAll(deflated.data(), static_cast<uint32_t>(deflated.size()), 0xFFFFFFFFu, &data,
                               &size, &consumed));
    EXPECT_TRUE(Adopt(data, size) == plain);
    EXPECT_EQ(consumed, deflated.size());
    // Checked against the largest request, since a buffer sized from the hostile value and shrunk
    // later would leave no trace in the result.
    EXPECT_LE(TrackingHeap::largest, FlateOutputLimit(static_cast<uint32_t>(deflated.size())));
  }
  // The largest possible input must end at the cap and not wrap round to a small limit.
  EXPECT_EQ(FlateOutputLimit(0xFFFFFFFFu), kMaxDecodedSize);
  EXPECT_EQ(LzwOutputLimit(0xFFFFFFFFu), kMaxDecodedSize);
}

// The 264 blocks of 1 MiB hold 276824064 zeros. Reaching the cap counts as success with the output
// cut there, so the size must equal the cap exactly.
TEST(StreamDecodersTest, DecompressionBombStopsAtTheCap) {
  // About 264 MB of zeros in a couple of MB of deflate data.
  z_stream z{};
  ASSERT_EQ(deflateInit(&z, Z_BEST_SPEED), Z_OK);
  Bytes zeros(1 << 20, 0), deflated;
  Bytes block(1 << 16);
  for (int i = 0; i < 264; ++i) {
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(zeros.size());
    // Only the last block finishes the stream; finishing earlier would end it before the remaining
    // zeros went in.
    int flush = i == 263 ? Z_FINISH : Z_NO_FLUSH;
    // A full output block may mean that deflate has more to give, so it is called again until it
    // leaves room.
    do {
      z.next_out = block.data();
      z.avail_out = static_cast<uInt>(block.size());
      deflate(&z, flush);
      deflated.insert(deflated.end(), block.data(), block.data() + (block.size() - z.avail_out));
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  uint8_t* data = nullptr;
  uint32_t size = 0;
  ASSERT_GE(DecodeFlateLzwWithParams(false, deflated.data(), static_cast<uint32_t>(deflated.size()), nullptr, 0, &data, &size), 0);
  EXPECT_EQ(size, kMaxDecodedSize);
  MemFree(data);
}

// Results are ignored on purpose, because damaged data may decode or fail. What counts is that
// each call returns and touches no memory outside its buffers, which the sanitizers can see.
TEST(StreamDecodersTest, BrokenInputEndsCleanly) {
  std::vector<std::pair<Step, Bytes>> inputs;
  for (const char* name : {"lzw_ec0", "lzw_ec1"}) {
    // Character 6 of the name is the EarlyChange digit, so "lzw_ec0" is decoded with 0.
    inputs.push_back({{Filter::Lzw, Params(0, 1, 8, 1, name[6] - '0'), true},
                      vz_test::ReadFile(DataPath(std::string(name) + ".raw"))});
  }
  inputs.push_back({{Filter::Flate, Params(15, 3, 8, 17), true}, vz_test::ReadFile(DataPath("png_c3_b8_w17.raw"))});
  inputs.push_back({{Filter::Flate, Params(2, 3, 4, 5), true}, vz_test::ReadFile(DataPath("tiff_c3_b4_w5.raw"))});
  inputs.push_back({{Filter::Flate, Params(2, 2, 16, 6), true}, vz_test::ReadFile(DataPath("tiff_c2_b16_w6.raw"))});
  inputs.push_back({{Filter::A85, {}, false}, ToBytes("9jqo^BlbD-BleB1DJ+*+F(f,q/0JhKF<GL>Cj@.4Gp$d7F!,L7@<6@)/0JDEF<G%<+EV:2F!,O<DJ+*.@<*K0@<6L(Df-\\0Ec5e;DffZ(EZee.Bl.9pF\"AGXBPCsi+DGm>@3BB/F*&OCAfu2/AKYi(DIb:@FD,*)+C]U=@3BN#EcYf8ATD3s@q?d$AftVqCh[NqF<G:8+EV:.+Cf>-FD5W8ARlolDIal(DId<j@<?3r@:F%a+D58'ATD4$Bl@l3De:,-DJs`8ARoFb/0JMK@qB4^F!,R<AKZ&-DfTqBG%G>uD.RTpAKYo'+CT/5+Cei#DII?(E,9)oF*2M7/c~>")});
  inputs.push_back({{Filter::Hex, {}, false}, ToBytes("0123456789abcdefABCDEF 00ff>")});
  inputs.push_back({{Filter::RunLength, {}, false}, Bytes{3, 1, 2, 3, 4, 250, 9, 0, 7, 128}});

  // The fixed seed gives the same damage on every run, so a failure can be repeated.
  std::mt19937 random(11);
  for (auto& [step, data] : inputs) {
    ASSERT_FALSE(data.empty());
    // At most about 200 cuts for each input: 1000 bytes are cut every 6 bytes, and anything below
    // 200 bytes at every length, the empty and the whole one included.
    for (size_t cut = 0; cut <= data.size(); cut += 1 + data.size() / 200) {
      Bytes part(data.begin(), data.begin() + static_cast<long>(cut)), out;
      RunStep(step, part, &out);
    }
    for (int round = 0; round < 200; ++round) {
      Bytes broken = data, out;
      // Changes 1 to 8 bytes depending on the round; the same place may be hit twice.
      for (int k = 0; k < 1 + round % 8; ++k) broken[random() % broken.size()] = static_cast<uint8_t>(random());
      RunStep(step, broken, &out);
    }
  }
  // Random bytes as LZW codes: never loops, never reads outside.
  for (int round = 0; round < 200; ++round) {
    Bytes noise(1 + random() % 3000), out;
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    RunStep({Filter::Lzw, {}, false}, noise, &out);
    // The same noise goes through the inflater with a random PNG row shape, so a predictor may
    // meet whatever little comes out.
    RunStep({Filter::Flate, Params(12, 1 + random() % 4, 8, 1 + random() % 50), true}, noise, &out);
  }
}

}  // namespace
}  // namespace vz
