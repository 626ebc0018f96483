// The push filters one by one and chained: any chunking gives the same bytes,
// valid data gives the whole-buffer decoders' bytes, and bad data ends cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/codec/filter_decoders.h"
#include "tests/core/codec/filter_test_support.h"

namespace vz {
namespace {

using vz_filter_test::Bytes;
using vz_filter_test::ChainHolder;
using vz_filter_test::Deflate;
using vz_filter_test::DecodeWhole;
using vz_filter_test::DecodeWithChain;
using vz_filter_test::LzwEncode;
using vz_filter_test::RunChain;
using vz_filter_test::ToBytes;
using vz_test::PackLzwCodes;

// One-byte chunks split every code, digit group and row between calls. 7 and 509 share no factor
// with the five digits of an ASCII85 group, so chunk edges fall at shifting places inside groups.
const size_t kChunkSizes[] = {1, 2, 7, 509, 20480, 0};

Bytes Fixture(const std::string& name) { return vz_test::ReadFile(vz_test::DataPath(name)); }

// Text with long repeats and some noise, so that every coder has work to do.
Bytes SampleText(size_t size, unsigned seed) {
  // The standard fixes the mt19937 sequence for a given seed, and plain remainders avoid the
  // library distributions, whose results differ between implementations. A failure therefore
  // repeats with the same bytes.
  std::mt19937 rng(seed);
  const std::string words[] = {"BT ", "/F1 12 Tf ", "(Hello) Tj ", "ET\n", "0 0 m 10 10 l S\n",
                               "q 1 0 0 1 72 720 cm ", "Q\n", "0.5 g "};
  Bytes out;
  while (out.size() < size) {
    const std::string& w = words[rng() % 8];
    out.insert(out.end(), w.begin(), w.end());
    if (rng() % 5 == 0) out.push_back(static_cast<uint8_t>(rng()));
  }
  out.resize(size);
  return out;
}

// Packs four bytes, high byte first, into a number written as five base-85 digits. A last group of
// n bytes is padded with zeros and keeps n + 1 digits: a lone 'H' is 0x48000000, whose first
// digits 23 and 11 are written as "8,".
Bytes A85Encode(const Bytes& data) {
  std::string text;
  for (size_t i = 0; i < data.size(); i += 4) {
    const size_t n = std::min<size_t>(4, data.size() - i);
    uint32_t value = 0;
    for (size_t k = 0; k < 4; ++k) value = value << 8 | (k < n ? data[i + k] : 0);
    // The letter z stands for four zero bytes, so a shorter group of zeros must still be written
    // as digits or it would decode too long.
    if (n == 4 && value == 0) {
      text += 'z';
    } else {
      char digits[5];
      // Remainders come out lowest digit first, so the array is filled from its end.
      for (int k = 4; k >= 0; --k) {
        digits[k] = static_cast<char>(value % 85 + 33);
        value /= 85;
      }
      text.append(digits, n + 1);
    }
    // As i moves in steps of four, this puts white space after the first group and then after
    // every fifteenth one, which the decoder has to skip.
    if (i % 60 == 0) text += "\r\n \t";
  }
  return ToBytes(text + "~>");
}

Bytes HexEncode(const Bytes& data) {
  // The table mixes lower and upper case on purpose of coverage: a to c are small and D to F are
  // capital, so both forms reach the decoder.
  static const char* digits = "0123456789abcDEF";
  std::string text;
  for (size_t i = 0; i < data.size(); ++i) {
    text += digits[data[i] >> 4];
    // Breaks the line between the two digits of a byte, so the decoder must hold the first digit
    // across white space.
    if (i % 7 == 3) text += "\n ";
    text += digits[data[i] & 15];
  }
  return ToBytes(text + ">");
}

// Writes repeats of 2 to 128 equal bytes as a length byte and one value, and other bytes as a
// counted literal. For example, "xxxab" becomes 254, 'x', 1, 'a', 'b', 128.
Bytes RunLengthEncode(const Bytes& data) {
  Bytes out;
  size_t i = 0;
  while (i < data.size()) {
    size_t run = 1;
    while (i + run < data.size() && run < 128 && data[i + run] == data[i]) ++run;
    if (run >= 2) {
      // Runs of 2 to 128 map to 255 down to 129, so a repeat can't produce 128, the end marker.
      out.push_back(static_cast<uint8_t>(257 - run));
      out.push_back(data[i]);
      i += run;
      continue;
    }
    // The literal stops just before two equal bytes, leaving them for the repeat branch on the
    // next turn, and is capped at 128 bytes because its length byte, count minus one, may not
    // exceed 127.
    size_t start = i;
    while (i < data.size() && i - start < 128 &&
           !(i + 1 < data.size() && data[i + 1] == data[i])) {
      ++i;
    }
    if (i == start) ++i;
    out.push_back(static_cast<uint8_t>(i - start - 1));
    out.insert(out.end(), data.begin() + static_cast<long>(start), data.begin() + static_cast<long>(i));
  }
  out.push_back(128);
  return out;
}

// Decodes with every chunk size and checks that they agree; returns the bytes.
Bytes DecodeAllChunkings(const std::string& dict, const Bytes& data, const std::string& label) {
  // The first chunk size sets the reference for the others. Differences are reported with EXPECT,
  // so the remaining sizes still run and the returned bytes can be compared further by the caller.
  const Bytes first = DecodeWithChain(dict, data, kChunkSizes[0]);
  for (size_t chunk : kChunkSizes) {
    EXPECT_EQ(DecodeWithChain(dict, data, chunk), first) << label << " chunk " << chunk;
  }
  return first;
}

struct ValidCase {
  std::string label;
  std::string dict;
  Bytes data;
  Bytes expected;  // empty: compare with the whole-buffer decoders only
};

// Pairs each encoded input with the bytes it must give, from the encoders above or from fixture
// files. The truncation test reuses the same list, so a case added here is also cut at several
// places there.
std::vector<ValidCase> ValidCases() {
  std::vector<ValidCase> cases;
  const Bytes text = SampleText(70000, 1);
  const Bytes noisy = SampleText(30000, 2);
  cases.push_back({"flate", "<< /Filter /FlateDecode >>", Deflate(text), text});
  cases.push_back({"flate short name", "<< /Filter /Fl >>", Deflate(noisy), noisy});
  cases.push_back({"lzw ec1", "<< /Filter /LZWDecode >>", LzwEncode(text, 1), text});
  cases.push_back({"lzw ec0", "<< /Filter /LZW /DecodeParms << /EarlyChange 0 >> >>",
                   LzwEncode(noisy, 0), noisy});
  cases.push_back({"lzw gs ec0", "<< /Filter /LZWDecode /DecodeParms << /EarlyChange 0 >> >>",
                   Fixture("lzw_ec0.raw"), Fixture("lzw_ec0.out")});
  cases.push_back({"lzw gs ec1", "<< /Filter /LZWDecode >>", Fixture("lzw_ec1.raw"),
                   Fixture("lzw_ec1.out")});
  cases.push_back({"ascii85", "<< /Filter /ASCII85Decode >>", A85Encode(noisy), noisy});
  // The 4000 zeros become 1000 letters z, and the single 7 after them ends the data with a short
  // group.
  Bytes zeros(4000, 0);
  zeros.push_back(7);
  cases.push_back({"ascii85 zeros", "<< /Filter /A85 >>", A85Encode(zeros), zeros});
  cases.push_back({"asciihex", "<< /Filter /ASCIIHexDecode >>", HexEncode(noisy), noisy});
  // The digit left over before '>' is read as if a 0 followed it, so 4 gives 0x40, which is '@'.
  cases.push_back({"asciihex odd digit", "<< /Filter /AHx >>", ToBytes("41 4>"), ToBytes("A@")});
  // The 5000 equal bytes need 39 full repeats of 128 and one of 8, and the noisy text after them
  // exercises literals.
  Bytes runs(5000, 'x');
  for (size_t i = 0; i < 3000; ++i) runs.push_back(noisy[i]);
  cases.push_back({"runlength", "<< /Filter /RunLengthDecode >>", RunLengthEncode(runs), runs});
  cases.push_back({"a85 then flate", "<< /Filter [/ASCII85Decode /FlateDecode] >>",
                   A85Encode(Deflate(text)), text});
  // Entries of DecodeParms match the filters by position, so null holds the place of the hex
  // filter and EarlyChange reaches the LZW one.
  cases.push_back({"hex then lzw", "<< /Filter [/AHx /LZWDecode] /DecodeParms [null << /EarlyChange 0 >>] >>",
                   HexEncode(LzwEncode(noisy, 0)), noisy});
  cases.push_back({"flate then runlength", "<< /Filter [/FlateDecode /RunLengthDecode] >>",
                   Deflate(RunLengthEncode(runs)), runs});

  // Predicted image rows (made by tests/data/codec/make_fixtures.py).
  struct Rows {
    const char* name;
    int predictor, colors, bpc, columns;
  };
  // Several rows end inside a byte and are padded: 9 columns of 2 colors at 2 bits make 36 bits,
  // which take 5 bytes. The tables also cover samples smaller and larger than a byte.
  const Rows rows[] = {{"tiff_c3_b8_w23", 2, 3, 8, 23},  {"tiff_c1_b1_w37", 2, 1, 1, 37},
                       {"tiff_c2_b2_w9", 2, 2, 2, 9},    {"tiff_c3_b4_w5", 2, 3, 4, 5},
                       {"tiff_c2_b16_w6", 2, 2, 16, 6},  {"png_c3_b8_w17", 15, 3, 8, 17},
                       {"png_c1_b16_w9", 12, 1, 16, 9},  {"png_c1_b1_w21", 10, 1, 1, 21},
                       {"png_c4_b8_w5", 14, 4, 8, 5}};
  for (const Rows& r : rows) {
    char dict[200];
    std::snprintf(dict, sizeof(dict),
                  "<< /Filter /FlateDecode /DecodeParms << /Predictor %d /Colors %d "
                  "/BitsPerComponent %d /Columns %d >> >>",
                  r.predictor, r.colors, r.bpc, r.columns);
    cases.push_back({r.name, dict, Fixture(std::string(r.name) + ".raw"),
                     Fixture(std::string(r.name) + ".out")});
  }
  return cases;
}

TEST(FilterDecoders, ValidDataAnyChunkingMatchesWholeBufferDecoders) {
  for (const ValidCase& c : ValidCases()) {
    // Without this, a case with no input could pass by comparing empty results.
    ASSERT_FALSE(c.data.empty()) << c.label;
    const Bytes chained = DecodeAllChunkings(c.dict, c.data, c.label);
    bool ok = false;
    const Bytes whole = DecodeWhole(c.dict, c.data, &ok);
    EXPECT_TRUE(ok) << c.label;
    EXPECT_EQ(chained, whole) << c.label;
    if (!c.expected.empty()) {
      EXPECT_EQ(chained, c.expected) << c.label;
    }
  }
}

// Cut anywhere, every stream still decodes the same whatever the chunking, and
// gives a prefix of the full result.
TEST(FilterDecoders, TruncatedDataEndsCleanlyAndChunkIndependently) {
  for (const ValidCase& c : ValidCases()) {
    const Bytes full = DecodeWithChain(c.dict, c.data, 0);
    // The small cuts fall within the first bytes of the data, where a header or first code may be
    // incomplete; the others fall in the middle and just before the last byte.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{2}, c.data.size() / 3, c.data.size() / 2,
                       c.data.size() - 1}) {
      // For an empty input, size() - 1 would wrap to the largest size_t, and this test skips it
      // before the iterator arithmetic below.
      if (cut > c.data.size()) continue;
      const Bytes part(c.data.begin(), c.data.begin() + static_cast<long>(cut));
      const std::string label = c.label + " cut at " + std::to_string(cut);
      const Bytes decoded = DecodeWithChain(c.dict, part, 0);
      EXPECT_EQ(DecodeWithChain(c.dict, part, 1), decoded) << label;
      EXPECT_EQ(DecodeWithChain(c.dict, part, 20480), decoded) << label;
      // Predictors drop a partial last row and hex turns a cut digit pair into
      // a byte of its own, so only the bytes before them must agree.
      const size_t common = decoded.size() > 16 ? decoded.size() - 16 : 0;
      // std::equal reads as many bytes from the full result as from the cut one, so the length
      // must be known to fit first. With 100 decoded bytes, the first 84 are compared.
      ASSERT_LE(common, full.size()) << label;
      EXPECT_TRUE(std::equal(decoded.begin(), decoded.begin() + static_cast<long>(common), full.begin()))
          << label;
    }
  }
}

TEST(FilterDecoders, BadLzwDataEndsTheData) {
  struct Case {
    const char* label;
    std::vector<uint32_t> codes;
    std::string expected;
  };
  // Clears once, then sends 5000 literals. New entries start at 258 and a 12-bit table ends at
  // 4095, so it fills well before the end; the literals after that must still decode.
  std::vector<uint32_t> fullTable = {256};
  for (int i = 0; i < 5000; ++i) fullTable.push_back('a' + i % 3);
  std::string fullText;
  for (int i = 0; i < 5000; ++i) fullText += static_cast<char>('a' + i % 3);
  // In "the code being defined", 258 arrives right after 'A', before its entry exists. It stands
  // for the previous string plus that string's first byte, "AA", so the whole output is "AAAB".
  // Code 300 is beyond even that next free entry and ends the data.
  const Case cases[] = {
      {"first code past the literals", {256, 258, 'A'}, ""},
      {"first code without a clear", {300, 'A'}, ""},
      {"code past the next free one", {256, 'A', 'B', 300, 'C'}, "AB"},
      {"the code being defined", {256, 'A', 258, 'B', 257}, "AAAB"},
      {"end code in the middle", {256, 'A', 257, 'B'}, "A"},
      {"clear then a table code", {256, 'A', 'B', 256, 258}, "AB"},
      {"table stays full", fullTable, fullText},
  };
  for (const Case& c : cases) {
    // The codes are packed for an early change of 1, the PDF default, which applies because the
    // dictionary gives no EarlyChange.
    const Bytes data = PackLzwCodes(c.codes, 1);
    const std::string dict = "<< /Filter /LZWDecode >>";
    const Bytes decoded = DecodeAllChunkings(dict, data, c.label);
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.expected) << c.label;
  }

  // Long KwKwK chains (each code one byte longer than the last) and garbage.
  const Bytes long_run(200000, 'q');
  EXPECT_EQ(DecodeAllChunkings("<< /Filter /LZWDecode >>", LzwEncode(long_run), "long run"), long_run);
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    // The added 1 keeps the buffer from being empty, so writing its first byte below is valid.
    Bytes garbage(1 + rng() % 3000);
    for (uint8_t& b : garbage) b = static_cast<uint8_t>(rng());
    // Mostly codes just below the next free one, so that decoding goes deep.
    if (round % 2) garbage[0] = 0x80;
    // Random data has no known answer, so what counts is that decoding finishes and that the chunk
    // sizes agree, under both settings of EarlyChange.
    for (int ec = 0; ec < 2; ++ec) {
      DecodeAllChunkings(ec ? "<< /Filter /LZWDecode >>"
                            : "<< /Filter /LZWDecode /DecodeParms << /EarlyChange 0 >> >>",
                         garbage, "lzw garbage " + std::to_string(round));
    }
  }
}

TEST(FilterDecoders, BadDataOfTheOtherFiltersEndsCleanly) {
  const Bytes text = SampleText(20000, 3);
  Bytes corrupt = Deflate(text);
  // XOR with a nonzero value changes each of the eight bytes for certain. Starting at a third of
  // the data leaves enough intact before the damage for the size check at the end of the test.
  for (size_t i = corrupt.size() / 3; i < corrupt.size() / 3 + 8; ++i) corrupt[i] ^= 0x5A;
  struct Case {
    const char* label;
    std::string dict;
    Bytes data;
  };
  // Five digits u make 85^5 - 1 = 4,437,053,124, more than 32 bits hold. In the run-length cases,
  // 10 announces 11 literal bytes but two follow, and 200 announces 57 copies of a byte that is
  // absent.
  std::vector<Case> cases = {
      {"corrupt flate", "<< /Filter /FlateDecode >>", corrupt},
      {"flate with a preset dictionary", "<< /Filter /FlateDecode >>", {0x78, 0xBB, 0, 0, 0, 1, 1, 2}},
      {"ascii85 garbage", "<< /Filter /ASCII85Decode >>", ToBytes("vwxyz{|}\x80\xff!!~x~>~>")},
      {"ascii85 overflow", "<< /Filter /ASCII85Decode >>", ToBytes("uuuuuuuuuu~>")},
      {"asciihex garbage", "<< /Filter /ASCIIHexDecode >>", ToBytes("41 4G 42>")},
      {"runlength cut in a literal", "<< /Filter /RunLengthDecode >>", {10, 'a', 'b'}},
      {"runlength cut before a repeat", "<< /Filter /RunLengthDecode >>", {1, 'a', 'b', 200}},
  };
  std::mt19937 rng(11);
  for (const char* filter : {"/FlateDecode", "/ASCII85Decode", "/ASCIIHexDecode", "/RunLengthDecode",
                             "/DCTDecode"}) {
    for (int round = 0; round < 10; ++round) {
      Bytes garbage(1 + rng() % 5000);
      for (uint8_t& b : garbage) b = static_cast<uint8_t>(rng());
      // The first round of each filter uses zeros alone, which random bytes would hardly ever
      // give.
      if (round == 0) garbage.assign(garbage.size(), 0);
      if (std::string(filter) == "/DCTDecode" && round % 2) {
        garbage[0] = 0xFF;
        garbage[1] = 0xD8;
      }
      cases.push_back({"garbage", std::string("<< /Filter ") + filter + " >>", garbage});
    }
  }
  for (const Case& c : cases) DecodeAllChunkings(c.dict, c.data, c.label + c.dict);

  // G is no hex digit and ends the data: the pending 4 becomes 0x40, '@', and the 42 after it is
  // not decoded.
  EXPECT_EQ(DecodeWithChain("<< /Filter /ASCIIHexDecode >>", ToBytes("41 4G 42>"), 1), ToBytes("A@"));
  // The two literal bytes that did arrive are kept although the announced length is 11.
  EXPECT_EQ(DecodeWithChain("<< /Filter /RunLengthDecode >>", {10, 'a', 'b'}, 1), ToBytes("ab"));
  // Flate keeps what it inflated before the error, as the whole-buffer decoder does.
  const Bytes inflated = DecodeWithChain("<< /Filter /FlateDecode >>", corrupt, 1);
  // Makes sure the comparison below covers real output, since two empty results would also be
  // equal.
  EXPECT_GT(inflated.size(), 1000u);
  EXPECT_EQ(inflated, DecodeWhole("<< /Filter /FlateDecode >>", corrupt));
}

TEST(FilterDecoders, Ascii85GroupsAndMarkers) {
  struct Case {
    std::string input;
    Bytes expected;
  };
  // In "87", the digits are worth 23 and 22. Together they give at least 1,214,125,125, and
  // whatever digits follow, the top byte stays 0x48, 'H'. In the last case z is passed over,
  // "87cUR" gives "Hell", and the lone D adds nothing.
  const Case cases[] = {
      {"z~>", Bytes(4, 0)},
      {"z\n z~>", Bytes(8, 0)},
      {"87~>", {'H'}},                // two digits give one byte
      {"8~>", {}},                    // one digit gives nothing
      {"87cURD]i,\"Ebo80~>", ToBytes("Hello World!")},
      {"87c~ URD>", {'H', 'e'}},      // after the tilde only '>' counts
      {"87cURD]i,\"Ebo80", ToBytes("Hello World!")},  // no end marker
      {"87cU", {'H', 'e', 'l'}},      // a group cut by the end of the input
      {"87c z URD~>", ToBytes("Hell")},    // z inside a group is ignored
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeAllChunkings("<< /Filter /ASCII85Decode >>", ToBytes(c.input), c.input), c.expected)
        << c.input;
  }
}

TEST(FilterDecoders, PredictorRowsAndGeometry) {
  const std::string png4 = "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 4 >> >>";
  Bytes rows;
  for (int r = 0; r < 3; ++r) {
    rows.push_back(2);  // Up
    // Up adds the byte above, so the rows 0 1 2 3 and 1 2 3 4 decode to 0 1 2 3 and 1 3 5 7. Each
    // row is 5 bytes encoded and 4 decoded, which is where the sizes checked below come from.
    for (int i = 0; i < 4; ++i) rows.push_back(static_cast<uint8_t>(r + i));
  }
  // 15 bytes: three whole rows.
  EXPECT_EQ(DecodeAllChunkings(png4, Deflate(rows), "png 15").size(), 12u);
  // 14 bytes: the partial last row is dropped by the chain (the whole-buffer
  // decoder counts it).
  Bytes cut(rows.begin(), rows.end() - 1);
  EXPECT_EQ(DecodeAllChunkings(png4, Deflate(cut), "png 14").size(), 8u);
  // 14 bytes at 5 per row round up to three rows of 4 bytes here, against the two whole rows from
  // the chain.
  EXPECT_EQ(DecodeWhole(png4, Deflate(cut)).size(), 12u);

  // Predictor 3 gives the TIFF predictor here (no predictor in the whole-buffer
  // decoders); 1 and a missing DecodeParms give none.
  const Bytes plain = {1, 2, 3, 4};
  // The TIFF predictor adds the sample to the left, so 1 2 3 4 becomes 1, 1+2=3, 3+3=6, 6+4=10.
  // Colors and BitsPerComponent are left to their PDF defaults of 1 and 8.
  EXPECT_EQ(DecodeWithChain("<< /Filter /FlateDecode /DecodeParms << /Predictor 3 /Columns 4 >> >>",
                            Deflate(plain), 0),
            (Bytes{1, 3, 6, 10}));
  EXPECT_EQ(DecodeWithChain("<< /Filter /FlateDecode /DecodeParms << /Predictor 1 /Columns 4 >> >>",
                            Deflate(plain), 0),
            plain);

  // Geometry that gives no row leaves the bytes as they are (no endless loop
  // over empty rows), as in the whole-buffer decoders; a huge row claims no
  // memory beyond the data.
  for (const char* params : {"/Predictor 12 /Columns 0", "/Predictor 2 /Colors 0",
                             "/Predictor 15 /BitsPerComponent 3", "/Predictor 2 /Columns -5",
                             "/Predictor 12 /Colors 300"}) {
    const std::string dict = std::string("<< /Filter /FlateDecode /DecodeParms << ") + params + " >> >>";
    EXPECT_EQ(DecodeAllChunkings(dict, Deflate(plain), params), plain) << params;
    EXPECT_EQ(DecodeWhole(dict, Deflate(plain)), plain) << params;
  }
  // A row would be 4 x 60,000,000 = 240,000,000 bytes, and its 1,920,000,000 bits still fit a
  // signed 32-bit integer, so the geometry is not refused for overflow. The 5000 bytes can't
  // complete a row, hence the empty result.
  const std::string huge =
      "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Colors 4 /Columns 60000000 >> >>";
  EXPECT_TRUE(DecodeAllChunkings(huge, Deflate(Bytes(5000, 1)), "huge row").empty());
}

}  // namespace
}  // namespace vz
