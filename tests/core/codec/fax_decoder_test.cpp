// Line routines, the scanline decoder's row rules, parameters, damaged rows
// and hostile input of the CCITT fax decoder.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/codec/fax_decoder.h"
#include "engine/core/codec/fax_module.h"
#include "engine/core/codec/fax_scanline_decoder.h"
#include "engine/core/objects/pdf_boolean.h"
#include "engine/core/objects/pdf_dictionary.h"

namespace vz {
namespace {

using Bytes = std::vector<uint8_t>;

// Packs a text of '0' and '1' (other characters ignored) into bytes, most
// significant bit first, padded with 0 bits.
Bytes Bits(const std::string& text) {
  // "1 01" becomes the three bits 101 and the single byte 0xA0. The padding is part of the data
  // for the decoder, which gets whole bytes; this explains positions such as 8 for a 4-bit text.
  Bytes out;
  int n = 0;
  for (char c : text) {
    if (c != '0' && c != '1') continue;
    if (n % 8 == 0) out.push_back(0);
    if (c == '1') out.back() |= static_cast<uint8_t>(0x80 >> (n % 8));
    ++n;
  }
  return out;
}

// A line of exactly (columns + 7) / 8 bytes from a text of '.' (white) and
// '#' (black); bits past columns are set from padWhite.
Bytes Line(const std::string& pixels, bool padWhite = true) {
  int columns = static_cast<int>(pixels.size());
  // The initial fill decides the padding, as the loop touches real pixels alone. "..#" gives 0xDF
  // with white padding and 0xC0 without.
  Bytes line((columns + 7) / 8, padWhite ? 0xFF : 0x00);
  for (int x = 0; x < columns; ++x) {
    uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    if (pixels[x] == '#') line[x / 8] &= static_cast<uint8_t>(~bit);
    else line[x / 8] |= bit;
  }
  return line;
}

// The reverse of Line. It leaves out the padding, so two lines compare equal when their pixels do.
std::string Pixels(const uint8_t* line, int columns) {
  std::string s;
  for (int x = 0; x < columns; ++x) s += (line[x / 8] >> (7 - x % 8)) & 1 ? '.' : '#';
  return s;
}

bool WhiteAt(const Bytes& line, int x) { return (line[x / 8] >> (7 - x % 8)) & 1; }

Bytes RandomLine(std::mt19937& rng, int columns) {
  Bytes line((columns + 7) / 8);
  // Runs of random length, so that both long and single-pixel runs occur.
  int x = 0;
  bool white = rng() & 1;
  // Runs on through the padding bits, which therefore get random values as well.
  while (x < static_cast<int>(line.size()) * 8) {
    // About half the runs are 1 to 3 pixels long, the others 1 to 40.
    int run = 1 + static_cast<int>(rng() % (rng() & 1 ? 3 : 40));
    for (int i = 0; i < run && x < static_cast<int>(line.size()) * 8; ++i, ++x) {
      if (white) line[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    white = !white;
  }
  return line;
}

// ---------------------------------------------------------------------------
// Line routines against their definitions

TEST(FaxLineRoutines, FindChangingElementStaysOnTheLine) {
  // A fixed seed, so a failure can be repeated.
  std::mt19937 rng(7);
  // Widths on both sides of 8 and 32 bits, where a search by bytes or words changes its way of
  // working.
  for (int columns : {1, 7, 8, 9, 16, 31, 32, 33, 100}) {
    for (int trial = 0; trial < 20; ++trial) {
      // Exactly the line's bytes, with random padding bits: a read past the
      // line is caught by the sanitizer, a padding bit must not count.
      Bytes line = RandomLine(rng, columns);
      // A start before the line counts as 0, and a start at or past the end gives columns, as does
      // a line without the wanted colour. The plain loop below is the definition that the fast
      // routine is held to.
      for (int start = -1; start <= columns + 1; ++start) {
        for (bool white : {false, true}) {
          int want = columns;
          for (int x = start < 0 ? 0 : start; x < columns; ++x) {
            if (WhiteAt(line, x) == white) {
              want = x;
              break;
            }
          }
          ASSERT_EQ(FaxFindChangingElement(line.data(), columns, start, white), want)
              << "columns " << columns << " start " << start << " white " << white;
        }
      }
    }
  }
}

TEST(FaxLineRoutines, FindB1B2FollowsTheDefinition) {
  std::mt19937 rng(11);
  for (int columns : {1, 5, 8, 17, 64, 70}) {
    for (int trial = 0; trial < 20; ++trial) {
      Bytes ref = RandomLine(rng, columns);
      // The place before the line counts as white. A reference line that begins with black thus
      // has a change at 0, which a search from a0 = -1 must find.
      auto colour = [&](int x) { return x < 0 ? true : WhiteAt(ref, x); };
      for (int a0 = -1; a0 < columns; ++a0) {
        for (bool white : {false, true}) {
          if (a0 < 0 && !white) continue;  // a line starts white
          // b1: first x > a0 where the reference changes to the opposite colour.
          int b1 = columns;
          for (int x = a0 + 1; x < columns; ++x) {
            // For the reference ..##.... with a0 = -1 and white, b1 is 2, where black starts, and
            // b2 is 4, where white returns.
            if (colour(x) != white && colour(x - 1) == white) {
              b1 = x;
              break;
            }
          }
          // If b1 is already columns, the loop below does not run and b2 is columns too.
          int b2 = columns;
          for (int x = b1 + 1; x < columns; ++x) {
            if (colour(x) == white && colour(x - 1) != white) {
              b2 = x;
              break;
            }
          }
          // -2 is not a possible answer, so an output that was left unwritten fails the
          // comparison.
          int gotB1 = -2;
          int gotB2 = -2;
          FaxFindB1B2(ref.data(), columns, a0, white, &gotB1, &gotB2);
          ASSERT_EQ(gotB1, b1) << "columns " << columns << " a0 " << a0 << " white " << white;
          ASSERT_EQ(gotB2, b2) << "columns " << columns << " a0 " << a0 << " white " << white;
        }
      }
    }
  }
}

// Tries start and end on both sides of the line, including end before start, which fills nothing.
TEST(FaxLineRoutines, FillBitsClampsToTheLine) {
  for (int columns : {1, 8, 13, 24}) {
    for (int start = -3; start <= columns + 2; ++start) {
      for (int end = -1; end <= columns + 3; ++end) {
        Bytes line(static_cast<size_t>((columns + 7) / 8), 0xFF);
        FaxFillBits(line.data(), columns, start, end);
        for (int x = 0; x < static_cast<int>(line.size()) * 8; ++x) {
          // Bits past columns must stay white even when end lies beyond them. With 13 columns,
          // start -3 and end 16, bits 0 to 12 turn black and 13 to 15 keep their value.
          bool black = x >= start && x < end && x < columns;
          ASSERT_EQ(!WhiteAt(line, x), black)
              << "columns " << columns << " start " << start << " end " << end << " x " << x;
        }
      }
    }
  }
}

TEST(FaxLineRoutines, SkipEol) {
  struct Case {
    const char* bits;
    uint32_t startBit;
    // Tells whether a 1 bit was found, not whether a code was skipped. Ten zeros and a 1 give true
    // with the position unchanged, because a code needs at least 11 zeros. Without a 1 bit the
    // result is false and the position stays as well.
    bool result;
    uint32_t pos;
  };
  const Case cases[] = {
      {"000000000001 1", 0, true, 12},       // an end-of-line code
      {"0000000000000000001 1", 0, true, 19},  // with fill zeros
      {"00000000001 1", 0, true, 0},          // 10 zeros: not one, stays
      {"1000", 0, true, 0},                   // no zeros at all
      {"000 000000000001", 3, true, 15},      // from inside a byte
      {"00000000 00000000", 0, false, 0},     // no 1 bit left
      {"11111111", 8, false, 8},              // at the end
  };
  for (const Case& c : cases) {
    Bytes data = Bits(c.bits);
    FaxInput in(data.data(), static_cast<uint32_t>(data.size()), c.startBit);
    EXPECT_EQ(FaxSkipEOL(&in), c.result) << c.bits;
    EXPECT_EQ(in.pos, c.pos) << c.bits;
  }
}

TEST(FaxLineRoutines, ZeroTailLimitsTheSearchForOneBits) {
  // The last 1 bit is at position 12, so the zero tail starts at 13. The first skip goes from 1
  // over 11 zeros and the 1 to 13; the second starts in the tail and fails.
  Bytes data = Bits("1 000000000001 0000000000000000");
  FaxInput in(data.data(), static_cast<uint32_t>(data.size()), 1);
  in.FindZeroTail();
  EXPECT_EQ(in.zeroTail, 13u);
  EXPECT_TRUE(FaxSkipEOL(&in));
  EXPECT_EQ(in.pos, 13u);
  EXPECT_FALSE(FaxSkipEOL(&in));
  // Without any 1 bit, the tail begins at 0 and covers the whole input.
  Bytes zeros(64, 0);
  FaxInput none(zeros.data(), static_cast<uint32_t>(zeros.size()));
  none.FindZeroTail();
  EXPECT_EQ(none.zeroTail, 0u);
  EXPECT_FALSE(FaxSkipEOL(&none));
}

// One call reads one code. A make-up code comes back by itself, as 1216 at position 9 shows, and
// the caller has to add the terminating code that follows.
TEST(FaxLineRoutines, GetRunReadsMakeUpAndTerminatingCodes) {
  struct Case {
    const char* bits;
    bool black;
    // -1 means no run, and pos then tells the two reasons apart. Bits that match no code are not
    // consumed, so the position stays 0; data that ends inside a code leaves the position at the
    // end.
    int run;
    uint32_t pos;
  };
  const Case cases[] = {
      {"10011", false, 8, 5},
      {"00110101", false, 0, 8},
      {"011011000", false, 1216, 9},
      {"000000011111", false, 2560, 12},  // extended make-up, white
      {"000000011111", true, 2560, 12},   // the same code for black
      {"11", true, 2, 2},
      {"0000110111", true, 0, 10},
      {"0000001100101", true, 1728, 13},
      {"000000000001", false, -1, 0},  // an end-of-line code is no run: not consumed
      {"0000000000000", true, -1, 0},
      {"0000", true, -1, 8},           // cut off by the end of the data
      {"00000001", false, -1, 8},      // an extended make-up code cut off
  };
  for (const Case& c : cases) {
    Bytes data = Bits(c.bits);
    FaxInput in(data.data(), static_cast<uint32_t>(data.size()));
    EXPECT_EQ(FaxGetRun(&in, c.black), c.run) << c.bits;
    EXPECT_EQ(in.pos, c.pos) << c.bits;
  }
}

// ---------------------------------------------------------------------------
// Whole lines, including rows whose codes leave the line

struct LineCase {
  // One line decoded by itself. The pixels are checked for failing rows too, because whatever was
  // painted before the failure remains.
  std::string name;
  int k;  // < 0: FaxG4GetRow, 0: FaxGet1DLine
  // Its length also sets the number of columns, even for 1-D cases, which do not read it.
  std::string ref;
  std::string bits;
  bool result;
  std::string line;  // the line afterwards
  bool endOfData = false;  // else 1 bits follow, so the data does not end first
};

const std::string kWhite64(64, '.');
const std::string kBlack64(64, '#');

// In "VR1 and VL1", b1 is 2 and VR1 puts the first change at 3. V0 then takes the change at 4, VL1
// moves the missing change at 8 back to 7, and the last V0 ends the line: ...#...#. In "VL3
// backwards" the horizontal code ends at 5, while b1 = 6 less 3 is 3, behind that point, so the
// row fails. A black run that is too long is painted up to the edge before the row fails: 3 white
// and 128 + 4 black give ...##### on 8 columns.
const LineCase kLineCases[] = {
    // Good lines.
    {"1-D runs", 0, "........", "1000 11 1000", true, "...##..."},
    {"1-D black first", 0, "........", "00110101 011 1011", true, "####...."},
    {"1-D make-up codes", 0, kWhite64 + kWhite64, "00110101 0000001111 0000110111 11011 00110101",
     true, kBlack64 + kWhite64},
    {"V0 on white", -1, "........", "1", true, "........"},
    {"V0 follows the reference", -1, "..##....", "1 1 1", true, "..##...."},
    {"VR1 and VL1", -1, "..##....", "011 1 010 1", true, "...#...#"},
    {"pass", -1, "..##....", "0001 1", true, "........"},
    {"horizontal", -1, "........", "001 0111 011 1", true, "..####.."},
    {"extension skipped", -1, "........", "0000001 111 1", true, "........"},
    {"end-of-line code ends the line", -1, "..##....", "000000000001", true, "........"},
    {"1-D end-of-line code ends the line", 0, "........", "1000 11 000000000001", true,
     "...##..."},
    // Codes that move backwards or leave the line fail the row.
    {"VL1 before the line", -1, "##......", "010", false, "........"},
    {"VR1 past the edge", -1, "........", "011", false, "........"},
    {"VR3 past the edge", -1, "......##", "1 0000011", false, "........"},
    {"VL3 backwards", -1, "......##........", "001 1000 11 0000010", false, "...##..........."},
    {"horizontal past the edge", -1, "........", "001 10011 11", false, "........"},
    {"horizontal black run past the edge", -1, "........", "001 1000 000011001000 011", false,
     "...#####"},
    {"horizontal with a bad code", -1, "........", "001 000000000001", false, "........"},
    {"1-D run past the edge", 0, "......", "10011", false, "......"},
    {"1-D black run past the edge", 0, "......", "1000 011", false, "...###"},
    // Data that ends first.
    {"2-D data ends", -1, "........", "001 1000", false, "........", true},
    {"1-D data ends", 0, "........", "1000", false, "........", true},
    {"extension cut off", -1, "........", "0000001", false, "........", true},
};

TEST(FaxLines, DecodeOrFailInsideTheLine) {
  for (const LineCase& c : kLineCases) {
    int columns = static_cast<int>(c.ref.size());
    Bytes ref = Line(c.ref);
    Bytes line(static_cast<size_t>((columns + 7) / 8), 0xFF);  // exactly the line
    Bytes data = Bits(c.bits);
    // Without these bits a row that should fail by a line rule might fail because the input ran
    // out, and the case would prove nothing.
    if (!c.endOfData) data.push_back(0xFF);
    FaxInput in(data.data(), static_cast<uint32_t>(data.size()));
    // Both routines start from a line that is already white and paint the black runs into it.
    bool result = c.k < 0 ? FaxG4GetRow(&in, line.data(), ref.data(), columns)
                          : FaxGet1DLine(&in, line.data(), columns);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(Pixels(line.data(), columns), c.line) << c.name;
    // The position must not pass the end, even when a code is cut off.
    EXPECT_LE(in.pos, in.BitLength()) << c.name;
  }
}

// ---------------------------------------------------------------------------
// The scanline decoder

FaxParams Params(int k, int columns, int rows) {
  // Flags that are not set here keep the defaults of FaxParams.
  FaxParams p;
  p.k = k;
  p.columns = columns;
  p.rows = rows;
  return p;
}

// Reads rows in order until the decoder gives null, so the number of rows is compared along with
// their pixels.
std::vector<std::string> DecodeAll(const Bytes& data, const FaxParams& p, int width = 0) {
  FaxScanlineDecoder decoder;
  EXPECT_TRUE(decoder.CreateWithParams(data.data(), static_cast<uint32_t>(data.size()), p, width));
  std::vector<std::string> rows;
  for (int y = 0;; ++y) {
    const uint8_t* row = decoder.GetScanline(y);
    if (!row) break;
    // The width is taken from the decoder, since it may have clamped the value that was passed in.
    rows.push_back(Pixels(row, decoder.GetParams().columns));
  }
  return rows;
}

TEST(FaxScanlineDecoder, SmallStreams) {
  struct Case {
    const char* name;
    FaxParams params;
    const char* bits;
    std::vector<std::string> rows;
  };
  // Inversion applies to the finished row: the single V0 code gives an all-white line, which then
  // reads as all black.
  FaxParams blackIs1 = Params(-1, 8, 1);
  blackIs1.blackIs1 = true;
  FaxParams eol = Params(0, 8, 3);
  eol.endOfLine = true;
  FaxParams aligned = Params(0, 8, 2);
  aligned.byteAlign = true;
  // In the aligned case the first row takes 10 bits, and the 6 zeros bring the second row to byte
  // 2. With K > 0, a tag bit of 1 announces a 1-D row and 0 a 2-D row: the second row repeats the
  // first by three V0 codes, and the third moves its left edge from 2 to 3 by VR1. When data ends
  // in the middle of a row, that row is given and the next one is null, although Rows asks for
  // more.
  const Case cases[] = {
      {"all-white G4 line", Params(-1, 8, 1), "1", {"........"}},
      {"BlackIs1 inverts", blackIs1, "1", {"########"}},
      {"1-D lines after end-of-line codes", eol,
       "000000000001 1000 11 1000  000000000001 1000 11 1000  000000000001 1000 11 1000",
       {"...##...", "...##...", "...##..."}},
      {"1-D lines without end-of-line codes", Params(0, 8, 3), "1000 11 1000 1000 11 1000 10011",
       {"...##...", "...##...", "........"}},
      {"byte-aligned 1-D lines", aligned, "1000 11 1000 000000  0111 011 0111",
       {"...##...", "..####.."}},
      {"K > 0: tag bits choose 1-D or 2-D", Params(2, 8, 3), "1 0111 011 0111  0 1 1 1  0 011 1 1",
       {"..####..", "..####..", "...###.."}},
      // The second end-of-line code reads as an empty row; so do the fill bits.
      {"G4 end of block", Params(-1, 8, 5), "001 0111 011 1  000000000001 000000000001",
       {"..####..", "........", "........"}},
      {"data that ends mid-row still gives the row", Params(-1, 8, 4), "001 0111 011", {"..####.."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeAll(Bits(c.bits), c.params), c.rows) << c.name;
  }
}

Bytes ReadFixtureStrip(const std::string& name) {
  // The fixture TIFFs hold one strip; its offset and size are the values of
  // tags 273 and 279 (little-endian, one value each).
  std::ifstream file(std::string(VZ_TEST_DATA_DIR) + "/codec/fax/" + name, std::ios::binary);
  Bytes d((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // An empty result stands for failure; a missing file ends up here as well.
  if (d.size() < 8 || d[0] != 'I') return {};
  // Reads n bytes with the lowest first, so 05 01 gives 261. Bytes past the end count as 0, and a
  // cut-off file therefore cannot cause a read outside the buffer.
  auto u = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(at + i < d.size() ? d[at + i] : 0) << (8 * i);
    return v;
  };
  // The header holds the offset of the tag directory at byte 4. The directory starts with a 2-byte
  // count, followed by entries of 12 bytes each.
  uint32_t ifd = u(4, 4);
  uint32_t offset = 0;
  uint32_t size = 0;
  for (uint32_t i = 0, n = u(ifd, 2); i < n; ++i) {
    size_t e = ifd + 2 + 12 * i;
    // Type 3 is a 16-bit value, held in the first two bytes of the 4-byte field; other types are
    // read as 32 bits.
    uint32_t value = u(e + 2, 2) == 3 ? u(e + 8, 2) : u(e + 8, 4);
    if (u(e, 2) == 273) offset = value;
    if (u(e, 2) == 279) size = value;
  }
  // The sum is formed in 64 bits, because two large 32-bit values could wrap around and pass the
  // test.
  if (offset + static_cast<uint64_t>(size) > d.size()) return {};
  return Bytes(d.begin() + offset, d.begin() + offset + size);
}

TEST(FaxScanlineDecoder, RowAccessRule) {
  Bytes data = ReadFixtureStrip("text_g4.tif");
  ASSERT_FALSE(data.empty());
  FaxParams p = Params(-1, 261, 161);
  // Reading all rows in order gives the reference for the jumps below.
  std::vector<std::string> rows = DecodeAll(data, p);
  ASSERT_EQ(rows.size(), 161u);

  FaxScanlineDecoder decoder;
  ASSERT_TRUE(decoder.CreateWithParams(data.data(), static_cast<uint32_t>(data.size()), p, 0));
  const uint8_t* row10 = decoder.GetScanline(10);  // decodes 0 to 10
  ASSERT_NE(row10, nullptr);
  EXPECT_EQ(Pixels(row10, 261), rows[10]);
  // Asking for the current row again returns the same pointer and decodes nothing, so the count
  // stays at 11, for rows 0 to 10.
  EXPECT_EQ(decoder.GetScanline(10), row10);  // the same row again
  EXPECT_EQ(decoder.GetRowsDecoded(), 11);
  uint32_t offset = decoder.GetSrcOffset();
  EXPECT_GT(offset, 0u);
  // Back to row 3: a fresh start with a white reference line.
  const uint8_t* row3 = decoder.GetScanline(3);
  ASSERT_NE(row3, nullptr);
  EXPECT_EQ(Pixels(row3, 261), rows[3]);
  // Four rows, 0 to 3, and a smaller source offset show that decoding started again from the
  // beginning.
  EXPECT_EQ(decoder.GetRowsDecoded(), 4);
  EXPECT_LT(decoder.GetSrcOffset(), offset);
  // Going forward decodes the rows in between, since a 2-D row needs the one before it.
  EXPECT_EQ(Pixels(decoder.GetScanline(40), 261), rows[40]);
  EXPECT_EQ(decoder.GetScanline(161), nullptr);  // Rows reached
  EXPECT_EQ(decoder.GetScanline(-1), nullptr);

  int width = 0, height = 0, components = 0, bits = 0;
  // Starts at a value other than 0, to show that GetInfo writes it.
  uint32_t flags = 7;
  decoder.GetInfo(width, height, components, bits, flags);
  EXPECT_EQ(width, 261);
  EXPECT_EQ(height, 161);
  EXPECT_EQ(components, 1);
  EXPECT_EQ(bits, 1);
  EXPECT_EQ(flags, 0u);
  // 261 pixels need 33 bytes, which are rounded up to 9 words of 4 bytes.
  EXPECT_EQ(decoder.GetRowSize(), 36u);  // whole 32-bit words
}

TEST(FaxScanlineDecoder, RowBufferCoversTheImageWidth) {
  // A reader that trusts a width larger than Columns stays inside the buffer,
  // and sees white there.
  Bytes data = Bits("1");
  FaxScanlineDecoder decoder;
  // The image is 100 pixels wide but the coded rows have 8. The buffer follows the larger one: 100
  // bits take 4 words, or 16 bytes.
  ASSERT_TRUE(decoder.CreateWithParams(data.data(), 1, Params(-1, 8, 1), 100));
  EXPECT_EQ(decoder.GetRowSize(), 16u);
  const uint8_t* row = decoder.GetScanline(0);
  ASSERT_NE(row, nullptr);
  for (uint32_t i = 0; i < decoder.GetRowSize(); ++i) EXPECT_EQ(row[i], 0xFF) << i;
}

// ---------------------------------------------------------------------------
// Parameters

struct Dict {
  // Owned by this helper and released in its destructor, so it must outlive the calls it is passed
  // to. Int and Bool return the helper so that entries can be chained.
  PdfDictionary* d = New<PdfDictionary>();
  ~Dict() { PdfObject::Release(d); }
  Dict& Int(const char* key, int value) {
    d->SetAtInteger(key, value);
    return *this;
  }
  Dict& Bool(const char* key, bool value) {
    d->SetAt(key, New<PdfBoolean>(value));
    return *this;
  }
};

TEST(FaxParams, ReadAndClamp) {
  // Without a dictionary the defaults apply, with the rows taken from the image height.
  FaxParams none = FaxReadParams(nullptr, 300, 40);
  EXPECT_EQ(none.k, 0);
  EXPECT_FALSE(none.endOfLine || none.byteAlign || none.blackIs1);
  EXPECT_EQ(none.columns, 1728);  // whatever the width
  EXPECT_EQ(none.rows, 40);

  Dict all;
  all.Int("K", -1).Bool("EndOfLine", true).Bool("EncodedByteAlign", true).Bool("BlackIs1", true);
  all.Int("Columns", 200).Int("Rows", 30);
  FaxParams p = FaxReadParams(all.d, 300, 40);
  EXPECT_EQ(p.k, -1);
  EXPECT_TRUE(p.endOfLine && p.byteAlign && p.blackIs1);
  EXPECT_EQ(p.columns, 200);
  EXPECT_EQ(p.rows, 30);

  struct Case {
    int columns;  // INT_MIN: missing
    int rows;
    int width;
    int height;
    int wantColumns;
    int wantRows;
  };
  // An exact 0 is replaced first and the result is clamped after that. Columns 0 with width -5
  // becomes -5 and then 1, and a missing Rows with height -7 becomes 0. A negative Columns such as
  // -20 is not replaced by the width of 300; it is clamped to 1.
  const Case cases[] = {
      {INT_MIN, INT_MIN, 300, 40, 1728, 40},
      {0, 0, 300, 40, 300, 40},  // Columns 0 takes the width, Rows 0 the height
      {0, INT_MIN, -5, -7, 1, 0},
      {-20, -3, 300, 40, 1, 0},
      {INT_MAX, INT_MAX, 300, 40, kFaxMaxColumns, kFaxMaxRows},
      {0, 0, INT_MAX, INT_MAX, kFaxMaxColumns, kFaxMaxRows},
  };
  for (const Case& c : cases) {
    Dict d;
    // The key is left out altogether, as a missing key and a 0 lead to different results for
    // Columns.
    if (c.columns != INT_MIN) d.Int("Columns", c.columns);
    if (c.rows != INT_MIN) d.Int("Rows", c.rows);
    FaxParams got = FaxReadParams(d.d, c.width, c.height);
    EXPECT_EQ(got.columns, c.wantColumns) << c.columns << " " << c.width;
    EXPECT_EQ(got.rows, c.wantRows) << c.rows << " " << c.height;
  }
}

TEST(FaxScanlineDecoder, CreateReadsTheDictionary) {
  Dict d;
  d.Int("K", -1).Int("Columns", 8).Bool("BlackIs1", true);
  Bytes data = Bits("1 1");
  FaxScanlineDecoder decoder;
  // The width of 99 does not override Columns 8, while the height of 2 is used because Rows is
  // missing.
  ASSERT_TRUE(decoder.Create(data.data(), static_cast<uint32_t>(data.size()), 99, 2, 1, 1, d.d));
  EXPECT_EQ(decoder.GetParams().columns, 8);
  EXPECT_EQ(decoder.GetParams().rows, 2);
  // Row 1 is asked for directly, so row 0 is decoded on the way. Each row is a single V0 code,
  // white, and BlackIs1 turns it into 0x00.
  const uint8_t* row = decoder.GetScanline(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row[0], 0x00);
}

// ---------------------------------------------------------------------------
// Hostile input: every row ends cleanly, inside the buffers

TEST(FaxScanlineDecoder, RandomAndAbsurdInput) {
  std::mt19937 rng(1117);
  for (int trial = 0; trial < 300; ++trial) {
    Bytes data(rng() % 600);
    // Zero bytes are made more frequent, so that long zero runs and end-of-line codes turn up
    // often.
    for (uint8_t& b : data) b = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng());
    FaxParams p;
    // Any negative K means 2-D rows and any positive one mixed rows; the extreme values check that
    // no arithmetic depends on the size of K.
    const int ks[] = {-1, 0, 1, 4, INT_MAX, INT_MIN};
    p.k = ks[rng() % 6];
    p.endOfLine = rng() & 1;
    p.byteAlign = rng() & 1;
    p.blackIs1 = rng() & 1;
    // Includes a negative and a huge width, which creation must clamp and not refuse.
    const int columns[] = {1, 3, 8, 33, 1728, 2600, -4, INT_MAX};
    p.columns = columns[rng() % 8];
    // In about a third of the trials Rows sets no practical limit, so the end of the data has to
    // stop the loop below.
    p.rows = rng() % 3 == 0 ? INT_MAX : static_cast<int>(rng() % 200);
    FaxScanlineDecoder decoder;
    ASSERT_TRUE(decoder.CreateWithParams(data.data(), static_cast<uint32_t>(data.size()), p,
                                         static_cast<int>(rng() % 3000)));
    int rows = 0;
    while (decoder.GetScanline(rows)) ++rows;
    EXPECT_LE(decoder.GetSrcOffset(), data.size());
    // Every row consumes input, so the rows are bounded by the data's bits.
    EXPECT_LE(rows, static_cast<int>(data.size()) * 8 + 1);
  }
}

TEST(FaxScanlineDecoder, LongZeroDataEndsWithoutRescanning) {
  // Every G4 row over zero bits is an end-of-line code of 12 bits; the search
  // for end-of-line codes must not rescan the zeros for each of them.
  Bytes zeros(1 << 18, 0);
  // The row limit is set high, so that the data runs out first.
  FaxParams p = Params(-1, 64, kFaxMaxRows);
  FaxScanlineDecoder decoder;
  ASSERT_TRUE(decoder.CreateWithParams(zeros.data(), static_cast<uint32_t>(zeros.size()), p, 0));
  int rows = 0;
  while (decoder.GetScanline(rows)) ++rows;
  // 2^18 bytes hold 2097152 bits. Divided by 12 and rounded up this gives 174763 rows, the last of
  // them cut off by the end of the data.
  EXPECT_EQ(rows, static_cast<int>((zeros.size() * 8 + 11) / 12));
  // One-dimensional rows find no code and end at once.
  FaxScanlineDecoder oneD;
  ASSERT_TRUE(oneD.CreateWithParams(zeros.data(), static_cast<uint32_t>(zeros.size()),
                                    Params(0, 64, kFaxMaxRows), 0));
  // Asks for the second row, and so leaves open whether the first one is given.
  EXPECT_EQ(oneD.GetScanline(1), nullptr);
}

TEST(FaxScanlineDecoder, EmptyAndNullData) {
  FaxScanlineDecoder decoder;
  // A null pointer counts as empty data whatever size is passed with it. Creation succeeds, and
  // the first row is already null.
  ASSERT_TRUE(decoder.CreateWithParams(nullptr, 100, Params(-1, 8, 5), 8));
  EXPECT_EQ(decoder.GetScanline(0), nullptr);
  EXPECT_EQ(decoder.GetSrcOffset(), 0u);
  // Reading before creation must give null as well.
  FaxScanlineDecoder notCreated;
  EXPECT_EQ(notCreated.GetScanline(0), nullptr);
}

// ---------------------------------------------------------------------------
// The codec module

TEST(FaxModule, InstallGivesDecoders) {
  ModuleManager manager;
  // The null modules give a module object that reports itself as not available, so callers need
  // not test the pointer.
  manager.InstallNullModules();
  ASSERT_NE(manager.GetFaxModule(), nullptr);
  EXPECT_EQ(manager.GetFaxModule()->IsAvailable(), 0);
  InstallFaxModule(&manager);
  InstallFaxModule(&manager);  // the first one is deleted
  FaxModule* module = manager.GetFaxModule();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->IsAvailable(), 1);
  // The caller owns the decoder and has to give it back with Delete, as done below.
  ScanlineDecoder* decoder = module->CreateDecoder();
  ASSERT_NE(decoder, nullptr);
  Bytes data = Bits("1");
  Dict d;
  d.Int("K", -1).Int("Columns", 8);
  // One byte of data for an image of 8 by 1 pixels, here through the base class interface.
  EXPECT_TRUE(decoder->Create(data.data(), 1, 8, 1, 1, 1, d.d));
  const uint8_t* row = decoder->GetScanline(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row[0], 0xFF);
  Delete(decoder);
  // A null manager has to be accepted without a crash.
  InstallFaxModule(nullptr);
}

}  // namespace
}  // namespace vz
