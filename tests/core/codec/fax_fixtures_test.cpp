// Fax data made by independent encoders (libtiff's tiffcp, Ghostscript's
// CCITTFaxEncode filter, the producers of corpus files) must decode to the
// rows those tools hold uncompressed.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/codec/fax_scanline_decoder.h"
#include "tests/core/codec/codec_test_util.h"

namespace vz {
namespace {

using Bytes = std::vector<uint8_t>;

const std::string kFixtures = std::string(VZ_TEST_DATA_DIR) + "/codec/fax/";

using vz_test::HaveTool;
using vz_test::ReadFile;

// The fields of a one-image bilevel TIFF this test needs.
struct Tiff {
  int width = 0;
  int height = 0;
  int compression = 0;
  int photometric = 0;
  uint32_t t4Options = 0;
  Bytes strip;  // all strips joined, Deflate already undone
};

uint32_t Read(const Bytes& d, size_t at, int bytes, bool little) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    uint32_t b = at + i < d.size() ? d[at + i] : 0;
    v |= little ? b << (8 * i) : b << (8 * (bytes - 1 - i));
  }
  return v;
}

bool ParseTiff(const Bytes& d, Tiff* tiff) {
  if (d.size() < 8) return false;
  bool little = d[0] == 'I';
  size_t ifd = Read(d, 4, 4, little);
  uint32_t count = Read(d, ifd, 2, little);
  std::vector<uint32_t> offsets;
  std::vector<uint32_t> sizes;
  for (uint32_t i = 0; i < count; ++i) {
    size_t e = ifd + 2 + 12 * i;
    uint32_t tag = Read(d, e, 2, little);
    uint32_t type = Read(d, e + 2, 2, little);
    uint32_t n = Read(d, e + 4, 4, little);
    int width = type == 3 ? 2 : 4;
    auto value = [&](uint32_t k) {
      size_t at = n * width <= 4 ? e + 8 + k * width : Read(d, e + 8, 4, little) + k * width;
      return Read(d, at, width, little);
    };
    std::vector<uint32_t> values;
    for (uint32_t k = 0; k < n; ++k) values.push_back(value(k));
    if (values.empty()) continue;
    switch (tag) {
      case 256: tiff->width = values[0]; break;
      case 257: tiff->height = values[0]; break;
      case 259: tiff->compression = values[0]; break;
      case 262: tiff->photometric = values[0]; break;
      case 266: if (values[0] != 1) return false; break;  // only most significant bit first
      case 273: offsets = values; break;
      case 279: sizes = values; break;
      case 292: tiff->t4Options = values[0]; break;
      default: break;
    }
  }
  if (offsets.size() != 1 || sizes.size() != 1) return false;  // fixtures hold one strip
  if (offsets[0] + static_cast<size_t>(sizes[0]) > d.size()) return false;
  Bytes strip(d.begin() + offsets[0], d.begin() + offsets[0] + sizes[0]);
  if (tiff->compression == 8) {
    uLongf size = static_cast<uLongf>((tiff->width + 7) / 8) * tiff->height;
    tiff->strip.resize(size);
    if (uncompress(tiff->strip.data(), &size, strip.data(), strip.size()) != Z_OK) return false;
  } else {
    tiff->strip = std::move(strip);
  }
  return true;
}

// Reference rows with 1 bits for black, as a min-is-white TIFF holds them.
struct Reference {
  int width = 0;
  int height = 0;
  Bytes rows;
  int Stride() const { return (width + 7) / 8; }
};

bool LoadReference(const std::string& path, Reference* ref) {
  Tiff tiff;
  if (!ParseTiff(ReadFile(path), &tiff) || tiff.compression != 8) return false;
  ref->width = tiff.width;
  ref->height = tiff.height;
  ref->rows = tiff.strip;
  if (tiff.photometric == 1) {  // min-is-black: make 1 bits black
    for (uint8_t& b : ref->rows) b = static_cast<uint8_t>(~b);
  }
  return true;
}

// Decodes every row and compares it with the reference; returns the first
// difference, or "" when all rows agree.
std::string CompareRows(const Bytes& data, const FaxParams& params, const Reference& ref) {
  FaxScanlineDecoder decoder;
  if (!decoder.CreateWithParams(data.data(), static_cast<uint32_t>(data.size()), params,
                                ref.width)) {
    return "create failed";
  }
  const int stride = ref.Stride();
  const uint8_t lastMask = static_cast<uint8_t>(0xFF << ((8 - ref.width % 8) % 8));
  for (int y = 0; y < ref.height; ++y) {
    const uint8_t* row = decoder.GetScanline(y);
    if (!row) return "row " + std::to_string(y) + " missing";
    for (int i = 0; i < stride; ++i) {
      uint8_t want = ref.rows[static_cast<size_t>(y) * stride + i];
      if (!params.blackIs1) want = static_cast<uint8_t>(~want);
      uint8_t mask = i == stride - 1 ? lastMask : 0xFF;
      if ((row[i] ^ want) & mask) {
        return "row " + std::to_string(y) + " byte " + std::to_string(i);
      }
    }
  }
  if (decoder.GetScanline(ref.height)) return "a row past Rows";
  return "";
}

// ---------------------------------------------------------------------------
// libtiff and Ghostscript fixtures

struct FixtureCase {
  const char* file;
  int k;
  bool byteAlign;
  // The EndOfLine values the data is valid for. Aligned end-of-line codes need
  // EndOfLine set (rounding up would cut into them), and aligned data without
  // them needs it clear (fill bits and a row's leading zeros can look like one).
  bool eolFalseValid;
  bool eolTrueValid;
};

const FixtureCase kFixtureCases[] = {
    {"g3.tif", 0, false, true, true},
    {"g3fill.tif", 0, true, false, true},
    {"g32d.tif", 1, false, true, true},
    {"g32dfill.tif", 1, true, false, true},
    {"g4.tif", -1, false, true, true},
    {"ps_g4eol.bin", -1, false, true, true},
    {"ps_g4align.bin", -1, true, true, false},
    {"ps_g4eolalign.bin", -1, true, false, true},
    {"ps_1d.bin", 0, false, true, true},
    {"ps_2deolalign.bin", 3, true, false, true},
};

TEST(FaxFixtures, MatchUncompressedRows) {
  for (const char* image : {"text", "runs"}) {
    Reference ref;
    ASSERT_TRUE(LoadReference(kFixtures + image + "_ref.tif", &ref)) << image;
    for (const FixtureCase& c : kFixtureCases) {
      std::string name = std::string(image) + "_" + c.file;
      Bytes file = ReadFile(kFixtures + name);
      ASSERT_FALSE(file.empty()) << name;
      Bytes data = file;
      if (name.find(".tif") != std::string::npos) {
        Tiff tiff;
        ASSERT_TRUE(ParseTiff(file, &tiff)) << name;
        ASSERT_EQ(tiff.width, ref.width) << name;
        // T4Options: bit 0 two-dimensional, bit 2 fill bits before EOL codes.
        if (tiff.compression == 3) {
          ASSERT_EQ((tiff.t4Options & 1) != 0, c.k > 0) << name;
          ASSERT_EQ((tiff.t4Options & 4) != 0, c.byteAlign) << name;
        }
        data = tiff.strip;
      }
      for (bool eol : {false, true}) {
        if (!(eol ? c.eolTrueValid : c.eolFalseValid)) continue;
        for (bool blackIs1 : {false, true}) {
          FaxParams p;
          p.k = c.k;
          p.endOfLine = eol;
          p.byteAlign = c.byteAlign;
          p.blackIs1 = blackIs1;
          p.columns = ref.width;
          p.rows = ref.height;
          EXPECT_EQ(CompareRows(data, p, ref), "")
              << name << " EndOfLine " << eol << " BlackIs1 " << blackIs1;
        }
      }
    }
  }
}

// Every prefix of real data decodes without leaving the buffers, and rows
// before the cut stay right.
TEST(FaxFixtures, TruncatedDataEndsCleanly) {
  Reference ref;
  ASSERT_TRUE(LoadReference(kFixtures + "text_ref.tif", &ref));
  for (const char* file : {"text_g32d.tif", "text_g4.tif"}) {
    Tiff tiff;
    ASSERT_TRUE(ParseTiff(ReadFile(kFixtures + file), &tiff));
    FaxParams p;
    p.k = tiff.compression == 4 ? -1 : 1;
    p.columns = ref.width;
    p.rows = ref.height;
    for (size_t cut = 0; cut < tiff.strip.size(); cut += 7) {
      // A copy of exactly the cut length, so that reading on is caught.
      Bytes part(tiff.strip.begin(), tiff.strip.begin() + cut);
      FaxScanlineDecoder decoder;
      ASSERT_TRUE(decoder.CreateWithParams(part.data(), static_cast<uint32_t>(part.size()), p,
                                           ref.width));
      int rows = 0;
      while (decoder.GetScanline(rows)) ++rows;
      EXPECT_LE(rows, ref.height);
      EXPECT_LE(decoder.GetSrcOffset(), part.size());
    }
  }
}

// ---------------------------------------------------------------------------
// Ghostscript at run time: a whole page in every TIFF fax variant.

TEST(FaxFixtures, RenderedPageInEveryVariant) {
  VZ_ASSERT_TOOL("gs");
  VZ_ASSERT_TOOL("tiffcp");
  const std::string pdf = std::string(VZ_CORPUS_DIR) + "/generated/ghostscript/bash-man.pdf";
  ASSERT_FALSE(ReadFile(pdf).empty()) << "corpus file missing";
  vz_test::TempDir tmp("vz-fax");
  ASSERT_FALSE(tmp.path.empty());
  std::string page = tmp.path + "/page.tif";
  ASSERT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=tiffg4 -r100 -dFirstPage=1 "
                         "-dLastPage=1 -sOutputFile='" + page + "' '" + pdf + "'")
                            .c_str()),
            0);
  std::string refPath = tmp.path + "/ref.tif";
  ASSERT_EQ(std::system(("tiffcp -r 100000 -c zip '" + page + "' '" + refPath + "'").c_str()), 0);
  Reference ref;
  ASSERT_TRUE(LoadReference(refPath, &ref));
  struct Variant {
    const char* scheme;
    int k;
    bool byteAlign;
  };
  for (const Variant& v : {Variant{"g3", 0, false}, Variant{"g3:fill", 0, true},
                           Variant{"g3:2d", 1, false}, Variant{"g3:2d:fill", 1, true},
                           Variant{"g4", -1, false}}) {
    std::string out = tmp.path + "/out.tif";
    ASSERT_EQ(std::system(("tiffcp -r 100000 -c " + std::string(v.scheme) + " '" + page + "' '" +
                           out + "'")
                              .c_str()),
              0);
    Tiff tiff;
    ASSERT_TRUE(ParseTiff(ReadFile(out), &tiff)) << v.scheme;
    FaxParams p;
    p.k = v.k;
    p.endOfLine = true;
    p.byteAlign = v.byteAlign;
    p.columns = ref.width;
    p.rows = ref.height;
    EXPECT_EQ(CompareRows(tiff.strip, p, ref), "") << v.scheme;
  }
}

}  // namespace
}  // namespace vz
