/*
 * Tests the JPEG scanline decoder and the adapter beneath it. Whole images go through DecodeAll,
 * and their rows are compared with the output of the djpeg tool. DecodeChunked drives the adapter
 * directly: set the input, read the header until it is ready, then read rows until it stops,
 * carrying unread bytes over to the next chunk. The remaining tests cover going back to earlier
 * rows, telling lack of input from failure, and damaged, cut or oversized images.
 */
#include "engine/core/codec/dct_scanline_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "engine/core/base/memory.h"
#include "engine/core/codec/jpeg_adapter.h"
#include "tests/core/codec/codec_test_util.h"

namespace vz {
namespace {

using vz_test::Bytes;
using vz_test::DataPath;
using vz_test::Pnm;

// When decoding stops early, ok stays false and srcOffset 0, but the rows read until then remain
// in pixels.
struct DecodedImage {
  bool ok = false;
  int width = 0, height = 0, components = 0;
  Bytes pixels;
  uint32_t srcOffset = 0;
};

// The size is passed as 0 x 0 and read back from the decoder. askComponents is a minimum: the
// default of 1 also accepts colour images.
DecodedImage DecodeAll(const Bytes& data, int askComponents = 1) {
  DecodedImage image;
  DctScanlineDecoder decoder;
  if (!decoder.Create(data.data(), static_cast<uint32_t>(data.size()), 0, 0, askComponents, 8, nullptr)) {
    return image;
  }
  int bpc = 0;
  // Starts at 1 so that the check below proves GetInfo wrote the 0.
  uint32_t flags = 1;
  decoder.GetInfo(image.width, image.height, image.components, bpc, flags);
  EXPECT_EQ(bpc, 8);
  EXPECT_EQ(flags, 0u);
  size_t rowSize = static_cast<size_t>(image.width) * image.components;
  for (int r = 0; r < image.height; ++r) {
    const uint8_t* row = decoder.GetScanline(r);
    if (!row) return image;
    image.pixels.insert(image.pixels.end(), row, row + rowSize);
  }
  image.ok = true;
  image.srcOffset = decoder.GetSrcOffset();
  return image;
}

bool Djpeg(const std::string& path, Pnm* pnm) {
  bool ok = false;
  Bytes out = vz_test::RunCommand("djpeg -pnm " + vz_test::Quote(path), &ok);
  return ok && vz_test::ParsePnm(out, pnm);
}

// djpeg writes a CMYK JPEG as RGB, red = C × K / 255 rounded (the samples are
// stored inverted, as Adobe writes them).
Bytes CmykToRgb(const Bytes& cmyk) {
  // The input holds four bytes per pixel, and a trailing incomplete pixel would be dropped.
  Bytes rgb;
  for (size_t i = 0; i + 3 < cmyk.size(); i += 4) {
    int k = cmyk[i + 3];
    // Adding 127 rounds to nearest: 200 * 130 = 26000 gives 102, where plain division would give
    // 101.
    for (int c = 0; c < 3; ++c) rgb.push_back(static_cast<uint8_t>((cmyk[i + c] * k + 127) / 255));
  }
  return rgb;
}

TEST(DctScanlineDecoderTest, RowsEqualDjpeg) {
  VZ_ASSERT_TOOL("djpeg");
  struct Case {
    const char* file;
    int components;
  } cases[] = {
      {"jpeg_baseline.jpg", 3}, {"jpeg_progressive.jpg", 3}, {"jpeg_grey.jpg", 1},
      {"jpeg_grey_progressive.jpg", 1}, {"jpeg_cmyk.jpg", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Bytes data = vz_test::ReadFile(DataPath(c.file));
    ASSERT_FALSE(data.empty());
    Pnm expected;
    ASSERT_TRUE(Djpeg(DataPath(c.file), &expected));
    DecodedImage image = DecodeAll(data, c.components);
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.components, c.components);
    EXPECT_EQ(image.width, expected.width);
    EXPECT_EQ(image.height, expected.height);
    // The decoder hands out the four stored components, while djpeg writes RGB, so CMYK has to be
    // converted before comparing.
    Bytes pixels = c.components == 4 ? CmykToRgb(image.pixels) : image.pixels;
    EXPECT_TRUE(pixels == expected.pixels);
    EXPECT_LE(image.srcOffset, data.size());
    // The offset must fall within the last 15 bytes or at the very end.
    EXPECT_GT(image.srcOffset, data.size() - 16) << "all the data but what follows the image is used";
  }
}

TEST(DctScanlineDecoderTest, JunkBeforeStartOfImageIsIgnored) {
  Bytes data = vz_test::ReadFile(DataPath("jpeg_baseline.jpg"));
  DecodedImage clean = DecodeAll(data);
  ASSERT_TRUE(clean.ok);
  // Holds 0xFF and 0xD8 separately and in reverse order, but never as the pair FF D8 that starts
  // an image, so a search for either byte alone would stop too early.
  Bytes junk = {0x00, 0xFF, 0x00, 'j', 'u', 'n', 'k', 0xD8, 0xFF, 0xFF, 0x12, 0x34};
  junk.insert(junk.end(), data.begin(), data.end());
  DecodedImage shifted = DecodeAll(junk);
  ASSERT_TRUE(shifted.ok);
  EXPECT_TRUE(shifted.pixels == clean.pixels);
  EXPECT_EQ(shifted.srcOffset, clean.srcOffset) << "the offset counts from the marker";
}

TEST(DctScanlineDecoderTest, ComponentsAskedForMustBeThere) {
  Bytes grey = vz_test::ReadFile(DataPath("jpeg_grey.jpg"));
  // Asking for more components than the image has must make Create fail.
  EXPECT_FALSE(DecodeAll(grey, 3).ok);
  EXPECT_TRUE(DecodeAll(grey, 1).ok);
  Bytes rgb = vz_test::ReadFile(DataPath("jpeg_baseline.jpg"));
  EXPECT_TRUE(DecodeAll(rgb, 3).ok);
  EXPECT_FALSE(DecodeAll(rgb, 4).ok);
}

TEST(DctScanlineDecoderTest, RestartGivesTheSameRows) {
  Bytes data = vz_test::ReadFile(DataPath("jpeg_progressive.jpg"));
  DctScanlineDecoder decoder;
  ASSERT_TRUE(decoder.Create(data.data(), static_cast<uint32_t>(data.size()), 0, 0, 3, 8, nullptr));
  int w, h, n, bpc;
  uint32_t flags;
  decoder.GetInfo(w, h, n, bpc, flags);
  const uint8_t* row = decoder.GetScanline(7);
  ASSERT_NE(row, nullptr);
  // A copy is needed, because the decoder owns the row and may overwrite it when it decodes
  // another.
  Bytes row7(row, row + w * n);
  // Asking for the current row again returns the same pointer instead of moving on.
  EXPECT_EQ(decoder.GetScanline(7), row);
  // Going back forces a restart from the beginning; row 7 must then come out the same a second
  // time.
  ASSERT_NE(decoder.GetScanline(2), nullptr);
  row = decoder.GetScanline(7);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(0, std::memcmp(row, row7.data(), row7.size()));
  // Rows run from 0 to h - 1, so h is the first one past the end.
  EXPECT_EQ(decoder.GetScanline(h), nullptr);
}

// Feeds a JPEG in chunks the way a push filter does: bytes the library has not
// used yet are kept and joined in front of the next chunk.
struct ChunkedResult {
  bool headerRead = false;
  int width = 0, height = 0, components = 0;
  Bytes pixels;
};

// Returns what was decoded before the input ended or the header failed; the caller tells the two
// apart by headerRead.
ChunkedResult DecodeChunked(const Bytes& data, size_t chunk) {
  ChunkedResult result;
  JpegContext* context = JpegCreate();
  EXPECT_NE(context, nullptr);
  Bytes pending, row;
  for (size_t pos = 0; pos < data.size(); pos += chunk) {
    size_t end = std::min(data.size(), pos + chunk);
    pending.insert(pending.end(), data.begin() + static_cast<long>(pos), data.begin() + static_cast<long>(end));
    // The insert above may have moved the buffer, so the pointer is handed over anew in each
    // round.
    JpegSetInput(context, pending.data(), static_cast<uint32_t>(pending.size()));
    if (!result.headerRead) {
      int status = JpegReadHeader(context);
      if (status == JpegError) break;
      // If the header is merely suspended, nothing is set and the next chunk is added. Once it is
      // ready, the row buffer gets its size before the first row is read into it.
      if (status == JpegReady) {
        result.headerRead = true;
        JpegGetInfo(context, &result.width, &result.height, &result.components);
        row.assign(static_cast<size_t>(result.width) * result.components, 0);
      }
    }
    if (result.headerRead) {
      while (JpegReadScanline(context, row.data())) result.pixels.insert(result.pixels.end(), row.begin(), row.end());
    }
    // The unread bytes are the last ones in pending. With 64 pending and 10 left, the first 54 are
    // erased and the 10 go in front of the next chunk.
    uint32_t left = JpegGetAvailIn(context);
    pending.erase(pending.begin(), pending.end() - left);
  }
  JpegDestroy(context);
  return result;
}

TEST(JpegAdapterTest, ChunkedInputDecodesLikeWholeData) {
  // A marker segment larger than the chunks makes libjpeg skip across chunks.
  Bytes plain = vz_test::ReadFile(DataPath("jpeg_progressive.jpg"));
  Bytes padded(plain.begin(), plain.begin() + 2);
  // The length stored in a segment counts its own two bytes, so 698 bytes of payload follow, and
  // the loop starts at 2 for that reason.
  const size_t segment = 700;
  padded.push_back(0xFF);
  padded.push_back(0xE7);
  padded.push_back(static_cast<uint8_t>(segment >> 8));
  padded.push_back(static_cast<uint8_t>(segment & 0xFF));
  for (size_t i = 2; i < segment; ++i) padded.push_back(static_cast<uint8_t>(i));
  padded.insert(padded.end(), plain.begin() + 2, plain.end());

  for (const char* file : {"jpeg_baseline.jpg", "jpeg_progressive.jpg", "jpeg_grey_progressive.jpg"}) {
    Bytes data = vz_test::ReadFile(DataPath(file));
    DecodedImage whole = DecodeAll(data);
    ASSERT_TRUE(whole.ok) << file;
    for (size_t chunk : {1, 7, 64, 5000}) {
      ChunkedResult chunked = DecodeChunked(data, chunk);
      ASSERT_TRUE(chunked.headerRead) << file << " chunk " << chunk;
      EXPECT_TRUE(chunked.pixels == whole.pixels) << file << " chunk " << chunk;
    }
  }
  DecodedImage whole = DecodeAll(plain);
  // The added segment fills bytes 2 to 703. Chunks of 3 and 100 spread the skip over many rounds;
  // at 699 and 701 the first chunk ends 5 and 3 bytes before the segment does.
  for (size_t chunk : {3, 100, 699, 701}) {
    ChunkedResult chunked = DecodeChunked(padded, chunk);
    ASSERT_TRUE(chunked.headerRead) << "chunk " << chunk;
    EXPECT_TRUE(chunked.pixels == whole.pixels) << "chunk " << chunk;
  }
}

TEST(JpegAdapterTest, PendingSkipCarriesIntoLaterChunks) {
  // Drive the source directly: a header whose APP segment is larger than the
  // first chunk; the rest of the skip is dropped from the next chunk.
  Bytes data = vz_test::ReadFile(DataPath("jpeg_baseline.jpg"));
  Bytes padded(data.begin(), data.begin() + 2);
  const size_t segment = 300;
  padded.insert(padded.end(), {0xFF, 0xE3, static_cast<uint8_t>(segment >> 8), static_cast<uint8_t>(segment)});
  padded.resize(padded.size() + segment - 2, 0x55);
  // 2 bytes of image start, 2 of marker and the 300 byte segment make this 304.
  size_t headerEnd = padded.size();
  padded.insert(padded.end(), data.begin() + 2, data.end());

  JpegContext* context = JpegCreate();
  ASSERT_NE(context, nullptr);
  JpegSetInput(context, padded.data(), 50);  // SOI, the marker and 44 bytes of it
  EXPECT_EQ(JpegReadHeader(context), JpegSuspended);
  EXPECT_EQ(JpegGetAvailIn(context), 0u);
  JpegSetInput(context, padded.data() + 50, 100);  // all of it is skipped
  EXPECT_EQ(JpegGetAvailIn(context), 0u);
  // 150 - 50 = 100 of the segment's 296 payload bytes are still to go... then the rest.
  JpegSetInput(context, padded.data() + 150, static_cast<uint32_t>(padded.size() - 150));
  // JpegSetInput itself drops what is still to be skipped, before any read call: bytes 150 to 303
  // are gone, and the input now starts at 304.
  EXPECT_EQ(JpegGetAvailIn(context), padded.size() - headerEnd);
  EXPECT_EQ(JpegReadHeader(context), JpegReady);
  int w = 0, h = 0, n = 0;
  JpegGetInfo(context, &w, &h, &n);
  EXPECT_EQ(n, 3);
  Bytes row(static_cast<size_t>(w) * n);
  int rows = 0;
  while (JpegReadScanline(context, row.data())) ++rows;
  EXPECT_EQ(rows, h);
  JpegDestroy(context);
}

TEST(JpegAdapterTest, FailureIsToldApartFromSuspension) {
  EXPECT_TRUE(JpegHasFailed(nullptr));
  Bytes data = vz_test::ReadFile(DataPath("jpeg_baseline.jpg"));
  // Makes sure that the length computed below, the size less 200 and less the bytes used, stays
  // positive.
  ASSERT_GT(data.size(), 400u);
  JpegContext* context = JpegCreate();
  ASSERT_NE(context, nullptr);
  JpegSetInput(context, data.data(), 20);
  EXPECT_EQ(JpegReadHeader(context), JpegSuspended);
  EXPECT_FALSE(JpegHasFailed(context));
  // Going on from the unread bytes, with the end of the scan missing.
  const uint32_t used = 20 - JpegGetAvailIn(context);
  JpegSetInput(context, data.data() + used, static_cast<uint32_t>(data.size()) - 200 - used);
  ASSERT_EQ(JpegReadHeader(context), JpegReady);
  int w = 0, h = 0, n = 0;
  JpegGetInfo(context, &w, &h, &n);
  Bytes row(static_cast<size_t>(w) * n);
  while (JpegReadScanline(context, row.data())) {
  }
  EXPECT_FALSE(JpegHasFailed(context)) << "running out of input is no failure";
  JpegDestroy(context);

  context = JpegCreate();
  ASSERT_NE(context, nullptr);
  // Without a start marker this is an error, not a wait for more input.
  Bytes junk(100, 0x41);
  JpegSetInput(context, junk.data(), static_cast<uint32_t>(junk.size()));
  EXPECT_EQ(JpegReadHeader(context), JpegError);
  EXPECT_TRUE(JpegHasFailed(context));
  // Good data afterwards does not revive it.
  JpegSetInput(context, data.data(), static_cast<uint32_t>(data.size()));
  // An error sticks to its context; decoding again takes a new one.
  EXPECT_EQ(JpegReadHeader(context), JpegError);
  EXPECT_TRUE(JpegHasFailed(context));
  JpegDestroy(context);
}

TEST(DctScanlineDecoderTest, BadDataFailsCleanly) {
  Bytes data = vz_test::ReadFile(DataPath("jpeg_progressive.jpg"));
  Bytes base = vz_test::ReadFile(DataPath("jpeg_baseline.jpg"));
  // Empty, tiny, no marker, a bare marker.
  for (const Bytes& bad : {Bytes{}, Bytes{0xFF}, Bytes{0xD8, 0xFF}, Bytes{0xFF, 0xD8}, Bytes(100, 0x41)}) {
    EXPECT_FALSE(DecodeAll(bad).ok);
  }
  // Cut at every length: either the header fails or rows stop; never a crash.
  for (const Bytes* source : {&data, &base}) {
    for (size_t cut = 0; cut < source->size(); ++cut) {
      // Each prefix gets a vector of its own, so a read past the cut is also a read past the
      // vector's data.
      Bytes part(source->begin(), source->begin() + static_cast<long>(cut));
      DecodeAll(part);
    }
  }
  // Corrupted bytes.
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    Bytes broken = round % 2 ? data : base;
    // Odd rounds damage two or four bytes of the progressive image, even rounds one or three of
    // the baseline one. Only returning matters, as a damaged image may still decode.
    for (int k = 0; k < 1 + round % 4; ++k) broken[random() % broken.size()] = static_cast<uint8_t>(random());
    DecodeAll(broken);
  }
}

TEST(DctScanlineDecoderTest, HugeDimensionsFailOrDecodeWithinBounds) {
  // Rewrite the frame header to 65500 × 65500: the progressive image needs
  // more coefficient memory than the cap and fails; the baseline one decodes
  // rows from missing data without claiming the whole image.
  for (const char* file : {"jpeg_progressive.jpg", "jpeg_baseline.jpg"}) {
    Bytes data = vz_test::ReadFile(DataPath(file));
    for (size_t i = 2; i + 8 < data.size(); ++i) {
      // The frame header, C0 for baseline and C2 for progressive. After the marker come two length
      // bytes and one for precision, so the height is at i + 5 and the width at i + 7; 0xFFDC is
      // 65500.
      if (data[i] == 0xFF && (data[i + 1] == 0xC0 || data[i + 1] == 0xC2)) {
        data[i + 5] = 0xFF;
        data[i + 6] = 0xDC;
        data[i + 7] = 0xFF;
        data[i + 8] = 0xDC;
        break;
      }
    }
    DctScanlineDecoder decoder;
    bool created = decoder.Create(data.data(), static_cast<uint32_t>(data.size()), 0, 0, 3, 8, nullptr);
    if (std::string(file) == "jpeg_progressive.jpg") {
      EXPECT_FALSE(created);
    } else if (created) {
      // A few rows are enough to run past the real data; whether they come back as null is left
      // open.
      for (int r = 0; r < 64; ++r) decoder.GetScanline(r);
    }
  }
}

}  // namespace
}  // namespace vz
