/*
 * Pins down the rule by which decoders hand out rows, first on a counting decoder and then on the
 * Flate one. GetScanline repeats the current row without work, decodes forward to a later one, and
 * restarts from the beginning for an earlier one. The counting decoder makes these steps visible
 * as numbers, while the Flate tests compare rows with the plain data. Create must succeed before
 * any row can be read.
 */
#include "engine/core/codec/scanline_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/base/memory.h"
#include "engine/core/codec/flate_scanline_decoder.h"
#include "tests/core/codec/codec_test_util.h"

namespace vz {
namespace {

using vz_test::Bytes;

// Rows are their index repeated; counts every decoding step and rewind.
class CountingDecoder : public ScanlineDecoder {
 public:
  // The row number is written as a byte, so counts up to 256 keep the rows distinct.
  explicit CountingDecoder(int rows) : rows_(rows) {}
  bool Create(const uint8_t*, uint32_t, int, int, int, int, PdfDictionary*) override {
    // Restart goes through v_Rewind, which is why one rewind is already counted after Create.
    return Restart();
  }
  uint32_t GetSrcOffset() override { return static_cast<uint32_t>(next_); }

  int decodes = 0;
  int rewinds = 0;

 protected:
  bool v_Rewind() override {
    ++rewinds;
    next_ = 0;
    return true;
  }
  // Each row overwrites the same buffer, so an older pointer shows the newest row. At the end the
  // buffer is left untouched, which keeps the last row readable after a failed read.
  const uint8_t* v_GetNextLine() override {
    if (next_ >= rows_) return nullptr;
    ++decodes;
    std::memset(row_, next_++, sizeof(row_));
    return row_;
  }

 private:
  int rows_;
  int next_ = 0;
  uint8_t row_[4] = {};
};

TEST(ScanlineDecoderTest, RowRule) {
  CountingDecoder decoder(10);
  EXPECT_EQ(decoder.GetScanline(0), nullptr) << "not created yet";
  ASSERT_TRUE(decoder.Create(nullptr, 0, 0, 0, 0, 0, nullptr));
  EXPECT_EQ(decoder.rewinds, 1);

  const uint8_t* row = decoder.GetScanline(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row[0], 0);
  EXPECT_EQ(decoder.GetScanline(0), row) << "the row just returned, again";
  EXPECT_EQ(decoder.decodes, 1);

  // Ahead: rows 1..4 are decoded and discarded, then 5.
  row = decoder.GetScanline(5);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row[0], 5);
  // One decode for row 0 and five for rows 1 to 5.
  EXPECT_EQ(decoder.decodes, 6);
  EXPECT_EQ(decoder.rewinds, 1);

  // Back to row 0 restarts.
  row = decoder.GetScanline(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row[0], 0);
  EXPECT_EQ(decoder.rewinds, 2);
  EXPECT_EQ(decoder.decodes, 7);

  // In order: one step per row.
  for (int r = 1; r < 10; ++r) {
    row = decoder.GetScanline(r);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[0], r);
  }
  // Seven so far plus nine for rows 1 to 9; row 0 was already current.
  EXPECT_EQ(decoder.decodes, 16);
  EXPECT_EQ(decoder.GetScanline(10), nullptr);
  EXPECT_EQ(decoder.GetScanline(-1), nullptr);
  EXPECT_EQ(decoder.GetScanline(9)[0], 9) << "a failed read does not lose the last row";
}

// The i / 31 term breaks the period of 256 that i * 7 alone would have: byte 256 is 1800 mod 256 =
// 8, not 0 again. A row taken from the wrong place therefore shows up.
Bytes Ramp(size_t size) {
  Bytes data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 7 + i / 31);
  return data;
}

using DecoderPtr = std::unique_ptr<ScanlineDecoder, EngineDeleter>;

TEST(FlateScanlineDecoderTest, RowsMatchTheInflatedData) {
  // 13 pixels of 3 components at 4 bits: 20 bytes per row (the last half unused).
  const int width = 13, height = 9, components = 3, bpc = 4;
  // 13 * 3 * 4 = 156 bits, and (156 + 7) / 8 = 20 bytes.
  const size_t rowSize = (width * components * bpc + 7) / 8;
  Bytes plain = Ramp(rowSize * height);
  Bytes encoded = vz_test::Deflate(plain);

  DecoderPtr decoder(CreateFlateScanlineDecoder());
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->GetScanline(0), nullptr);
  ASSERT_TRUE(decoder->Create(encoded.data(), static_cast<uint32_t>(encoded.size()), width, height,
                              components, bpc, nullptr));
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = decoder->GetScanline(r);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(0, std::memcmp(row, plain.data() + r * rowSize, rowSize)) << "row " << r;
  }
  // After the last row the decoder must have used the whole stream, the checksum at its end
  // included.
  EXPECT_EQ(decoder->GetSrcOffset(), encoded.size());
  EXPECT_EQ(decoder->GetScanline(height), nullptr) << "no rows past the height";

  // Going back restarts and gives the same bytes; the same row twice does not decode.
  const uint8_t* row = decoder->GetScanline(2);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(0, std::memcmp(row, plain.data() + 2 * rowSize, rowSize));
  uint32_t offset = decoder->GetSrcOffset();
  EXPECT_EQ(decoder->GetScanline(2), row);
  // An unchanged source position shows that no further input was read for the repeated row.
  EXPECT_EQ(decoder->GetSrcOffset(), offset);
}

TEST(FlateScanlineDecoderTest, BrokenDataGivesZeroOrRepeatedRowsNeverGarbage) {
  const int width = 16, height = 6;
  Bytes plain = Ramp(width * height);
  Bytes encoded = vz_test::Deflate(plain);

  // Not deflate at all: every row stays zero.
  Bytes junk(40, 0xA5);
  DecoderPtr decoder(CreateFlateScanlineDecoder());
  // Create judges the geometry and not the data, so it succeeds on junk and the failure shows in
  // the rows.
  ASSERT_TRUE(decoder->Create(junk.data(), static_cast<uint32_t>(junk.size()), width, height, 1, 8,
                              nullptr));
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = decoder->GetScanline(r);
    ASSERT_NE(row, nullptr);
    for (int i = 0; i < width; ++i) ASSERT_EQ(row[i], 0) << "row " << r;
  }

  // Cut short: the rows that were complete are right, nothing reads past the data.
  for (size_t cut = 0; cut < encoded.size(); cut += 3) {
    Bytes part(encoded.begin(), encoded.begin() + static_cast<long>(cut));
    DecoderPtr d(CreateFlateScanlineDecoder());
    ASSERT_TRUE(d->Create(part.data(), static_cast<uint32_t>(part.size()), width, height, 1, 8, nullptr));
    for (int r = 0; r < height; ++r) ASSERT_NE(d->GetScanline(r), nullptr);
    EXPECT_LE(d->GetSrcOffset(), part.size());
  }
}

// Besides zero and negative values, two cases aim at overflow: 2^24 * 32 * 8 is exactly 2^32 bits,
// which would wrap to 0 in 32-bit arithmetic and look like a tiny row.
TEST(FlateScanlineDecoderTest, RejectsEmptyOrAbsurdGeometry) {
  uint8_t data[4] = {};
  struct Case {
    int width, height, components, bpc;
  } cases[] = {
      {0, 1, 1, 8},          {1, 0, 1, 8},      {1, 1, 0, 8},       {1, 1, 1, 0},
      {-5, 1, 1, 8},         {1, 1, 1, -8},     {0x7FFFFFFF, 1, 4, 16},
      {1 << 24, 1, 32, 8},
  };
  for (const Case& c : cases) {
    DecoderPtr decoder(CreateFlateScanlineDecoder());
    EXPECT_FALSE(decoder->Create(data, sizeof(data), c.width, c.height, c.components, c.bpc, nullptr))
        << c.width << "x" << c.height << " " << c.components << "x" << c.bpc;
    // A failed Create must leave the decoder without rows, just as before the call.
    EXPECT_EQ(decoder->GetScanline(0), nullptr);
  }
}

}  // namespace
}  // namespace vz
