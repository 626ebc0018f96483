// The fax and DCT push filters against the row decoders, whatever the chunking.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/codec/dct_scanline_decoder.h"
#include "engine/core/codec/fax_scanline_decoder.h"
#include "engine/core/codec/filter_image.h"
#include "tests/core/codec/filter_test_support.h"

namespace vz {
namespace {

using vz_filter_test::Bytes;
using vz_filter_test::ChainHolder;
using vz_filter_test::RunChain;

const size_t kChunkSizes[] = {1, 13, 20480, 0};

Bytes Fixture(const std::string& name) { return vz_test::ReadFile(vz_test::DataPath(name)); }

Bytes FaxRowsFromDecoder(const Bytes& data, const FaxParams& params) {
  bool created = false;
  Bytes rows = vz_filter_test::FaxDecoderRows(data, params, &created);
  EXPECT_TRUE(created);
  return rows;
}

Bytes FaxRowsFromFilter(const Bytes& data, const FaxParams& params, size_t chunk) {
  ChainHolder filter(FaxFilter::Create(params));
  EXPECT_NE(filter.Get(), nullptr);
  if (!filter.Get()) return Bytes();
  return RunChain(filter.Get(), data, chunk);
}

struct FaxFixture {
  const char* file;
  int k;
  bool byteAlign;
  bool endOfLine;  // a value the data is valid for
};

// Ghostscript's CCITTFaxEncode output (tests/data/codec/fax/make_fixtures.py).
const FaxFixture kFaxFixtures[] = {
    {"ps_g4eol.bin", -1, false, true},    {"ps_g4eol.bin", -1, false, false},
    {"ps_g4align.bin", -1, true, false},  {"ps_g4eolalign.bin", -1, true, true},
    {"ps_1d.bin", 0, false, false},       {"ps_1d.bin", 0, false, true},
    {"ps_2deolalign.bin", 3, true, true},
};

struct FaxImage {
  const char* name;
  int width;
  int height;
};
const FaxImage kFaxImages[] = {{"text", 261, 161}, {"runs", 2900, 40}};

TEST(FaxFilter, FixturesMatchTheRowDecoderWhateverTheChunking) {
  for (const FaxImage& image : kFaxImages) {
    for (const FaxFixture& f : kFaxFixtures) {
      const std::string name = std::string(image.name) + "_" + f.file;
      const Bytes data = Fixture("fax/" + name);
      ASSERT_FALSE(data.empty()) << name;
      for (bool blackIs1 : {false, true}) {
        FaxParams params;
        params.k = f.k;
        params.byteAlign = f.byteAlign;
        params.endOfLine = f.endOfLine;
        params.blackIs1 = blackIs1;
        params.columns = image.width;
        params.rows = image.height;
        const Bytes expected = FaxRowsFromDecoder(data, params);
        ASSERT_EQ(expected.size(), static_cast<size_t>(image.height) * ((image.width + 7) / 8)) << name;
        for (size_t chunk : kChunkSizes) {
          EXPECT_EQ(FaxRowsFromFilter(data, params, chunk), expected)
              << name << " BlackIs1 " << blackIs1 << " chunk " << chunk;
        }
        // Without a row count (a content stream) the image's rows come first.
        params.rows = 0;
        const Bytes unlimited = FaxRowsFromFilter(data, params, 20480);
        ASSERT_GE(unlimited.size(), expected.size()) << name;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), unlimited.begin())) << name;
      }
    }
  }
}

TEST(FaxFilter, BadDataEndsCleanlyAndChunkIndependently) {
  std::vector<Bytes> inputs;
  std::mt19937 rng(5);
  for (int round = 0; round < 12; ++round) {
    Bytes data(1 + rng() % 4000);
    for (uint8_t& b : data) b = static_cast<uint8_t>(rng() & rng());  // mostly zero bits
    inputs.push_back(data);
  }
  inputs.push_back(Bytes(3000, 0x00));
  inputs.push_back(Bytes(3000, 0xFF));
  inputs.push_back(Bytes(3000, 0x01));  // end-of-line codes over and over
  inputs.push_back(Bytes(3000, 0x02));  // extension codes (uncompressed mode)
  const Bytes real = Fixture("fax/text_ps_g4eol.bin");
  for (size_t cut : {real.size() / 3, real.size() / 2, real.size() - 3}) {
    inputs.push_back(Bytes(real.begin(), real.begin() + static_cast<long>(cut)));
  }
  for (int k : {-1, 0, 2}) {
    for (int columns : {1, 8, 1728, 100000}) {
      for (int flags = 0; flags < 4; ++flags) {
        // Wide rows only with the plain parameters, to keep the test quick.
        if (columns > 1728 && flags != 0) continue;
        FaxParams params;
        params.k = k;
        params.columns = columns;
        params.endOfLine = flags & 1;
        params.byteAlign = flags & 2;
        params.rows = columns == 8 ? 50 : 0;
        for (size_t i = 0; i < inputs.size(); ++i) {
          const Bytes whole = FaxRowsFromFilter(inputs[i], params, 0);
          EXPECT_EQ(FaxRowsFromFilter(inputs[i], params, 1), whole)
              << "input " << i << " K " << k << " columns " << columns << " flags " << flags;
          EXPECT_EQ(FaxRowsFromFilter(inputs[i], params, 20480), whole)
              << "input " << i << " K " << k << " columns " << columns << " flags " << flags;
          const int clamped = columns > kFaxMaxColumns ? kFaxMaxColumns : columns;
          EXPECT_EQ(whole.size() % ((clamped + 7) / 8), 0u);
        }
      }
    }
  }
}

// Input that can never make a row (no 1 bit at all) is not kept for ever: the
// filter gives up once far more has come than any row could take.
TEST(FaxFilter, UndecodableInputIsNotHeldWithoutBound) {
  FaxParams params;
  ChainHolder filter(FaxFilter::Create(params));
  ASSERT_NE(filter.Get(), nullptr);
  BinaryBuffer out;
  const Bytes zeros(20480, 0);
  for (int i = 0; i < 20 && !filter->IsEof(); ++i) {
    filter->FilterIn(zeros.data(), static_cast<uint32_t>(zeros.size()), out);
  }
  EXPECT_TRUE(filter->IsEof());
  EXPECT_EQ(out.GetLength(), 0);
  // The limit is a property of the data, not of the chunks: a row far behind
  // a long zero run is not reached when all the input comes at once either.
  params.k = -1;
  params.columns = 8;
  Bytes far(200000, 0);
  far.push_back(0x80);  // V0: a white row
  far.resize(far.size() + 40, 0);
  EXPECT_TRUE(FaxRowsFromFilter(far, params, 0).empty());
  EXPECT_TRUE(FaxRowsFromFilter(far, params, 20480).empty());
  Bytes near(1000, 0);
  near.push_back(0x80);
  near.resize(near.size() + 40, 0);
  EXPECT_EQ(FaxRowsFromFilter(near, params, 0), Bytes{0xFF});
  EXPECT_EQ(FaxRowsFromFilter(near, params, 1), Bytes{0xFF});

  // A row that fails before the end of its input ends the rows at once.
  params.k = 0;
  params.columns = 8;
  ChainHolder bad(FaxFilter::Create(params));
  Bytes data(100, 0xFF);
  // White run 2 ("0111"), black run 4 ("011"), then white run 3 ("1000"), past the line.
  data[0] = 0x77;
  data[1] = 0x1F;
  bad->FilterIn(data.data(), static_cast<uint32_t>(data.size()), out);
  EXPECT_TRUE(bad->IsEof());
}

// A row that reaches the end of a chunk may have been cut short there (an
// end-of-line code inside a two-dimensional row moves 12 bits on, but only 8
// may be in hand): it waits for the next chunk instead of being taken as is.
TEST(FaxFilter, RowsThatReachTheEndOfAChunkWait) {
  std::string bits;
  for (int row = 0; row < 6; ++row) {
    // 40 horizontal codes with white run 1 and black run 1 (480 bits), then
    // an end-of-line code that ends the row early.
    for (int i = 0; i < 40; ++i) bits += "001" "000111" "010";
    bits += "000000010000";
  }
  Bytes data((bits.size() + 7) / 8, 0);
  for (size_t i = 0; i < bits.size(); ++i) {
    if (bits[i] == '1') data[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
  }
  FaxParams params;
  params.k = -1;
  params.columns = 1728;
  const Bytes whole = FaxRowsFromFilter(data, params, 0);
  EXPECT_EQ(whole.size(), 6u * 216);
  // The first chunk ends 8 bits into the first row's end-of-line code.
  ChainHolder filter(FaxFilter::Create(params));
  BinaryBuffer out;
  filter->FilterIn(data.data(), 61, out);
  filter->FilterIn(data.data() + 61, static_cast<uint32_t>(data.size() - 61), out);
  filter->FilterFinish(out);
  EXPECT_EQ(vz_filter_test::BufferBytes(out), whole);
}

struct JpegInfo {
  int width = 0;
  int height = 0;
  int components = 0;
  Bytes rows;
};

JpegInfo JpegRowsFromDecoder(const Bytes& data) {
  JpegInfo info;
  DctScanlineDecoder decoder;
  if (!decoder.Create(data.data(), static_cast<uint32_t>(data.size()), 0, 0, 1, 8, nullptr)) return info;
  int bpc = 0;
  uint32_t flags = 0;
  decoder.GetInfo(info.width, info.height, info.components, bpc, flags);
  const size_t rowSize = static_cast<size_t>(info.width) * info.components;
  for (int r = 0; r < info.height; ++r) {
    const uint8_t* row = decoder.GetScanline(r);
    if (!row) break;
    info.rows.insert(info.rows.end(), row, row + rowSize);
  }
  return info;
}

Bytes DctRows(const Bytes& data, size_t chunk) {
  ChainHolder filter(New<DctFilter>());
  return RunChain(filter.Get(), data, chunk);
}

TEST(DctFilter, RowsMatchTheRowDecoderWhateverTheChunking) {
  for (const char* name : {"jpeg_baseline.jpg", "jpeg_progressive.jpg", "jpeg_grey.jpg",
                           "jpeg_grey_progressive.jpg", "jpeg_cmyk.jpg"}) {
    const Bytes data = Fixture(name);
    ASSERT_FALSE(data.empty()) << name;
    const JpegInfo info = JpegRowsFromDecoder(data);
    ASSERT_EQ(info.rows.size(), static_cast<size_t>(info.width) * info.height * info.components) << name;
    for (size_t chunk : {size_t{1}, size_t{100}, size_t{20480}, size_t{0}}) {
      EXPECT_EQ(DctRows(data, chunk), info.rows) << name << " chunk " << chunk;
    }
    // Cut short, the rows delivered are the first rows, whatever the chunking.
    const Bytes half(data.begin(), data.begin() + static_cast<long>(data.size() / 2));
    const Bytes partial = DctRows(half, 0);
    EXPECT_LT(partial.size(), info.rows.size()) << name;
    EXPECT_TRUE(std::equal(partial.begin(), partial.end(), info.rows.begin())) << name;
    EXPECT_EQ(DctRows(half, 1), partial) << name;
    // Damage in the middle ends the rows cleanly.
    Bytes damaged = data;
    for (size_t i = data.size() / 2; i < data.size() / 2 + 40 && i < data.size(); ++i) damaged[i] = 0xFF;
    EXPECT_EQ(DctRows(damaged, 1), DctRows(damaged, 0)) << name;
  }
}

}  // namespace
}  // namespace vz
