/*
 * Decodes CCITT Group 3 and Group 4 fax data, one line per call, into rows of 1-bit pixels in
 * which 1 is white. FaxDecodeLine picks one- or two-dimensional coding; both paths read run
 * lengths through FaxGetRun, and the two-dimensional one also measures against the line above.
 * Painting only clears bits for black runs, so a line must be all ones before it is decoded. The
 * calls share a FaxInput whose pos counts bits; it is moved to the end of the data when a code is
 * cut short, which is how callers tell truncation from a bad code. The lookup tables are built and
 * checked at compile time.
 */
#include "engine/core/codec/fax_decoder.h"

#include <cstddef>
#include <cstring>

namespace vz {

namespace {

// ---------------------------------------------------------------------------
// Code tables (ITU-T T.4): {code bits, code length, run length}.

struct FaxCode {
  // Right-aligned, so leading zeros show only in length: {0x07, 4, 2} is 0111 while {0x07, 6, 1}
  // is 000111.
  uint16_t bits;
  uint8_t length;
  int16_t run;
};

// The order of entries does not matter: BuildRunLookup places each by its bits, and the assertions
// below check the set as a whole.
constexpr FaxCode kWhiteCodes[] = {
    // terminating codes 0-63
    {0x35, 8, 0}, {0x07, 6, 1}, {0x07, 4, 2}, {0x08, 4, 3}, {0x0B, 4, 4}, {0x0C, 4, 5},
    {0x0E, 4, 6}, {0x0F, 4, 7}, {0x13, 5, 8}, {0x14, 5, 9}, {0x07, 5, 10}, {0x08, 5, 11},
    {0x08, 6, 12}, {0x03, 6, 13}, {0x34, 6, 14}, {0x35, 6, 15}, {0x2A, 6, 16}, {0x2B, 6, 17},
    {0x27, 7, 18}, {0x0C, 7, 19}, {0x08, 7, 20}, {0x17, 7, 21}, {0x03, 7, 22}, {0x04, 7, 23},
    {0x28, 7, 24}, {0x2B, 7, 25}, {0x13, 7, 26}, {0x24, 7, 27}, {0x18, 7, 28}, {0x02, 8, 29},
    {0x03, 8, 30}, {0x1A, 8, 31}, {0x1B, 8, 32}, {0x12, 8, 33}, {0x13, 8, 34}, {0x14, 8, 35},
    {0x15, 8, 36}, {0x16, 8, 37}, {0x17, 8, 38}, {0x28, 8, 39}, {0x29, 8, 40}, {0x2A, 8, 41},
    {0x2B, 8, 42}, {0x2C, 8, 43}, {0x2D, 8, 44}, {0x04, 8, 45}, {0x05, 8, 46}, {0x0A, 8, 47},
    {0x0B, 8, 48}, {0x52, 8, 49}, {0x53, 8, 50}, {0x54, 8, 51}, {0x55, 8, 52}, {0x24, 8, 53},
    {0x25, 8, 54}, {0x58, 8, 55}, {0x59, 8, 56}, {0x5A, 8, 57}, {0x5B, 8, 58}, {0x4A, 8, 59},
    {0x4B, 8, 60}, {0x32, 8, 61}, {0x33, 8, 62}, {0x34, 8, 63},
    // make-up codes 64-1728
    {0x1B, 5, 64}, {0x12, 5, 128}, {0x17, 6, 192}, {0x37, 7, 256}, {0x36, 8, 320},
    {0x37, 8, 384}, {0x64, 8, 448}, {0x65, 8, 512}, {0x68, 8, 576}, {0x67, 8, 640},
    {0xCC, 9, 704}, {0xCD, 9, 768}, {0xD2, 9, 832}, {0xD3, 9, 896}, {0xD4, 9, 960},
    {0xD5, 9, 1024}, {0xD6, 9, 1088}, {0xD7, 9, 1152}, {0xD8, 9, 1216}, {0xD9, 9, 1280},
    {0xDA, 9, 1344}, {0xDB, 9, 1408}, {0x98, 9, 1472}, {0x99, 9, 1536}, {0x9A, 9, 1600},
    {0x18, 6, 1664}, {0x9B, 9, 1728},
    // extended make-up codes 1792-2560 (both colours)
    {0x08, 11, 1792}, {0x0C, 11, 1856}, {0x0D, 11, 1920}, {0x12, 12, 1984}, {0x13, 12, 2048},
    {0x14, 12, 2112}, {0x15, 12, 2176}, {0x16, 12, 2240}, {0x17, 12, 2304}, {0x1C, 12, 2368},
    {0x1D, 12, 2432}, {0x1E, 12, 2496}, {0x1F, 12, 2560},
};

constexpr FaxCode kBlackCodes[] = {
    // terminating codes 0-63
    {0x37, 10, 0}, {0x02, 3, 1}, {0x03, 2, 2}, {0x02, 2, 3}, {0x03, 3, 4}, {0x03, 4, 5},
    {0x02, 4, 6}, {0x03, 5, 7}, {0x05, 6, 8}, {0x04, 6, 9}, {0x04, 7, 10}, {0x05, 7, 11},
    {0x07, 7, 12}, {0x04, 8, 13}, {0x07, 8, 14}, {0x18, 9, 15}, {0x17, 10, 16},
    {0x18, 10, 17}, {0x08, 10, 18}, {0x67, 11, 19}, {0x68, 11, 20}, {0x6C, 11, 21},
    {0x37, 11, 22}, {0x28, 11, 23}, {0x17, 11, 24}, {0x18, 11, 25}, {0xCA, 12, 26},
    {0xCB, 12, 27}, {0xCC, 12, 28}, {0xCD, 12, 29}, {0x68, 12, 30}, {0x69, 12, 31},
    {0x6A, 12, 32}, {0x6B, 12, 33}, {0xD2, 12, 34}, {0xD3, 12, 35}, {0xD4, 12, 36},
    {0xD5, 12, 37}, {0xD6, 12, 38}, {0xD7, 12, 39}, {0x6C, 12, 40}, {0x6D, 12, 41},
    {0xDA, 12, 42}, {0xDB, 12, 43}, {0x54, 12, 44}, {0x55, 12, 45}, {0x56, 12, 46},
    {0x57, 12, 47}, {0x64, 12, 48}, {0x65, 12, 49}, {0x52, 12, 50}, {0x53, 12, 51},
    {0x24, 12, 52}, {0x37, 12, 53}, {0x38, 12, 54}, {0x27, 12, 55}, {0x28, 12, 56},
    {0x58, 12, 57}, {0x59, 12, 58}, {0x2B, 12, 59}, {0x2C, 12, 60}, {0x5A, 12, 61},
    {0x66, 12, 62}, {0x67, 12, 63},
    // make-up codes 64-1728
    {0x0F, 10, 64}, {0xC8, 12, 128}, {0xC9, 12, 192}, {0x5B, 12, 256}, {0x33, 12, 320},
    {0x34, 12, 384}, {0x35, 12, 448}, {0x6C, 13, 512}, {0x6D, 13, 576}, {0x4A, 13, 640},
    {0x4B, 13, 704}, {0x4C, 13, 768}, {0x4D, 13, 832}, {0x72, 13, 896}, {0x73, 13, 960},
    {0x74, 13, 1024}, {0x75, 13, 1088}, {0x76, 13, 1152}, {0x77, 13, 1216}, {0x52, 13, 1280},
    {0x53, 13, 1344}, {0x54, 13, 1408}, {0x55, 13, 1472}, {0x5A, 13, 1536}, {0x5B, 13, 1600},
    {0x64, 13, 1664}, {0x65, 13, 1728},
    // extended make-up codes 1792-2560 (both colours)
    {0x08, 11, 1792}, {0x0C, 11, 1856}, {0x0D, 11, 1920}, {0x12, 12, 1984}, {0x13, 12, 2048},
    {0x14, 12, 2112}, {0x15, 12, 2176}, {0x16, 12, 2240}, {0x17, 12, 2304}, {0x1C, 12, 2368},
    {0x1D, 12, 2432}, {0x1E, 12, 2496}, {0x1F, 12, 2560},
};

// The longest code in each table. FaxGetRun uses these to tell an invalid code from one cut off by
// the end of the data, so they must follow any change to the tables.
constexpr int kWhiteMaxLength = 12;
constexpr int kBlackMaxLength = 13;

// Shifts the longer code of each pair down to the shorter one's length; if the two are then equal,
// a decoder could not tell where the code ends. Duplicates of equal length are caught as well,
// with a shift of 0.
template <size_t N>
constexpr bool CodesArePrefixFree(const FaxCode (&codes)[N]) {
  for (size_t i = 0; i < N; ++i) {
    for (size_t j = 0; j < N; ++j) {
      if (i == j || codes[i].length > codes[j].length) continue;
      int shift = codes[j].length - codes[i].length;
      if ((codes[j].bits >> shift) == codes[i].bits) return false;
    }
  }
  return true;
}

template <size_t N>
constexpr bool RunsAreComplete(const FaxCode (&codes)[N]) {
  // Every terminating run 0-63 and every make-up multiple of 64 up to 2560, once.
  if (N != 104) return false;
  // Steps by 1 up to 64 and by 64 from there, which visits 64 + 40 = 104 values. As N is also 104,
  // finding each value once leaves no room for a stray entry.
  for (int run = 0; run <= 2560; run += run < 64 ? 1 : 64) {
    int found = 0;
    for (size_t i = 0; i < N; ++i) found += codes[i].run == run;
    if (found != 1) return false;
  }
  return true;
}

static_assert(CodesArePrefixFree(kWhiteCodes), "white codes overlap");
static_assert(CodesArePrefixFree(kBlackCodes), "black codes overlap");
static_assert(RunsAreComplete(kWhiteCodes), "white runs incomplete");
static_assert(RunsAreComplete(kBlackCodes), "black runs incomplete");

// Two-level lookup over the next 13 bits: the first 8 bits index the first
// level, which holds codes of up to 8 bits or names a second-level table
// indexed by the following 5 bits.
struct RunEntry {
  int16_t run = 0;
  uint8_t length = 0;  // 0: no code
  uint8_t sub = 0;     // second-level table + 1, or 0
};

constexpr int kMaxSubTables = 12;

struct RunLookup {
  RunEntry first[256];
  RunEntry second[kMaxSubTables][32];
  int subTables;
};

// Expands a code list so that FaxGetRun needs at most two table reads per code. Slots that no code
// reaches keep length 0, which marks them as invalid.
template <size_t N>
constexpr RunLookup BuildRunLookup(const FaxCode (&codes)[N]) {
  RunLookup t{};
  for (size_t i = 0; i < N; ++i) {
    const FaxCode& c = codes[i];
    if (c.length <= 8) {
      // A short code owns every index that begins with it: white 0111 (run 2) has shift 4 and
      // fills slots 0x70 to 0x7F.
      int shift = 8 - c.length;
      for (int k = 0; k < (1 << shift); ++k) {
        RunEntry& e = t.first[(c.bits << shift) + k];
        e.run = c.run;
        e.length = c.length;
      }
    } else {
      // A long code is split after its first 8 bits. Black 0000110111 (run 0, 10 bits) has prefix
      // 0x0D and rest 3; with shift 3 it fills slots 24 to 31 of that prefix's second-level table.
      int prefix = c.bits >> (c.length - 8);
      if (t.first[prefix].sub == 0) {
        if (t.subTables == kMaxSubTables) continue;  // caught by the assertion below
        // Stored one higher than the table's index, so that 0 can mean no second level.
        t.first[prefix].sub = static_cast<uint8_t>(++t.subTables);
      }
      RunEntry* sub = t.second[t.first[prefix].sub - 1];
      int rest = c.bits & ((1 << (c.length - 8)) - 1);
      int shift = 13 - c.length;
      for (int k = 0; k < (1 << shift); ++k) {
        RunEntry& e = sub[(rest << shift) + k];
        e.run = c.run;
        e.length = c.length;
      }
    }
  }
  return t;
}

// Counts the distinct 8-bit prefixes of the long codes, one for each second-level table the
// builder opens. The assertions on it guarantee that the builder never runs out of tables and
// drops a code.
template <size_t N>
constexpr int CountSubTables(const FaxCode (&codes)[N]) {
  bool used[256] = {};
  int count = 0;
  for (size_t i = 0; i < N; ++i) {
    if (codes[i].length <= 8) continue;
    int prefix = codes[i].bits >> (codes[i].length - 8);
    if (!used[prefix]) {
      used[prefix] = true;
      ++count;
    }
  }
  return count;
}

static_assert(CountSubTables(kWhiteCodes) <= kMaxSubTables, "too many white sub-tables");
static_assert(CountSubTables(kBlackCodes) <= kMaxSubTables, "too many black sub-tables");

constexpr RunLookup kWhiteLookup = BuildRunLookup(kWhiteCodes);
constexpr RunLookup kBlackLookup = BuildRunLookup(kBlackCodes);

// Leading 0 bits and leading 1 bits of every byte value.
struct LeadingBits {
  uint8_t zeros[256];
  uint8_t ones[256];
};

// For 0x1F this gives 3 zeros and 0 ones. 0x00 has 8 zeros and 0xFF has 8 ones, so a count of 8
// means the whole byte has one colour.
constexpr LeadingBits BuildLeadingBits() {
  LeadingBits t{};
  for (int v = 0; v < 256; ++v) {
    int z = 0;
    while (z < 8 && !(v & (0x80 >> z))) ++z;
    int o = 0;
    while (o < 8 && (v & (0x80 >> o))) ++o;
    t.zeros[v] = static_cast<uint8_t>(z);
    t.ones[v] = static_cast<uint8_t>(o);
  }
  return t;
}

constexpr LeadingBits kLeading = BuildLeadingBits();

// ---------------------------------------------------------------------------
// Two-dimensional mode codes, decoded from the next 7 bits.

enum Mode : uint8_t {
  kModeNone,  // 0000000: start of an end-of-line code
  // The vertical modes place the next colour change relative to b1: exactly there, or 1 to 3
  // pixels to the right (VR) or left (VL).
  kModeV0,
  kModeVR1,
  kModeVR2,
  kModeVR3,
  kModeVL1,
  kModeVL2,
  kModeVL3,
  kModeHorizontal,
  kModePass,
  kModeExtension,
};

struct ModeEntry {
  uint8_t mode;
  uint8_t length;
};

// Each test shifts out the bits that follow the code: 0001xxx becomes 1 after >> 3 and is the
// 4-bit pass code, 000011x becomes 3 after >> 1 and is VR2. The patterns exclude one another, so
// the order of the tests is free.
constexpr ModeEntry ModeFor(int bits7) {
  if (bits7 & 0x40) return {kModeV0, 1};
  if ((bits7 >> 4) == 3) return {kModeVR1, 3};
  if ((bits7 >> 4) == 2) return {kModeVL1, 3};
  if ((bits7 >> 4) == 1) return {kModeHorizontal, 3};
  if ((bits7 >> 3) == 1) return {kModePass, 4};
  if ((bits7 >> 1) == 3) return {kModeVR2, 6};
  if ((bits7 >> 1) == 2) return {kModeVL2, 6};
  if (bits7 == 3) return {kModeVR3, 7};
  if (bits7 == 2) return {kModeVL3, 7};
  if (bits7 == 1) return {kModeExtension, 7};
  return {kModeNone, 7};
}

struct ModeLookup {
  ModeEntry entries[128];
};

constexpr ModeLookup BuildModeLookup() {
  ModeLookup t{};
  for (int v = 0; v < 128; ++v) t.entries[v] = ModeFor(v);
  return t;
}

constexpr ModeLookup kModes = BuildModeLookup();

// ---------------------------------------------------------------------------
// Bit access. Bits past the end of the data read as 0; callers compare code
// lengths with the bits left.

inline uint32_t BitsLeft(const FaxInput& in) {
  // Compared before subtracting, so that a position beyond the end gives 0 instead of wrapping to
  // a huge count.
  uint32_t length = in.BitLength();
  return in.pos < length ? length - in.pos : 0;
}

// The next 16 bits, most significant first.
inline uint32_t Peek16(const FaxInput& in) {
  uint32_t index = in.pos >> 3;
  uint32_t window;
  // Sixteen bits that start up to 7 bits into a byte can reach into a third byte, hence the 3-byte
  // window. Near the end the missing bytes are filled with 0.
  if (index + 3 <= in.size) {
    window = (uint32_t{in.data[index]} << 16) | (uint32_t{in.data[index + 1]} << 8) |
             in.data[index + 2];
  } else {
    window = 0;
    for (uint32_t k = 0; k < 3; ++k) {
      window <<= 8;
      if (index + k < in.size) window |= in.data[index + k];
    }
  }
  // With pos at bit 5 of a byte the shift is 3: it drops the 3 surplus low bits, and the mask
  // drops the 5 bits already consumed.
  return (window >> (8 - (in.pos & 7))) & 0xFFFF;
}

// Stops at the end of the data, so a skip can never carry pos past it.
inline void Advance(FaxInput* in, uint32_t bits) {
  uint32_t left = BitsLeft(*in);
  in->pos += bits < left ? bits : left;
}

inline bool PixelIsWhite(const uint8_t* line, int x) {
  return (line[x >> 3] >> (7 - (x & 7))) & 1;
}

// The position of the next 1 bit at or after the current one, or the bit
// length when there is none.
uint32_t FindNextOneBit(const FaxInput& in) {
  uint32_t length = in.BitLength();
  // From zeroTail on the data holds only zeros, so the scan stops there. Without this bound, long
  // zero padding could be walked again on every call.
  uint32_t limit = in.zeroTail < length ? in.zeroTail : length;
  uint32_t pos = in.pos;
  if (pos >= limit) return length;
  uint32_t index = pos >> 3;
  // Bits before pos are masked off; otherwise a 1 already consumed in this byte would be found
  // again.
  uint32_t byte = in.data[index] & (0xFFu >> (pos & 7));
  uint32_t lastIndex = (limit - 1) >> 3;
  while (byte == 0) {
    if (++index > lastIndex) return length;
    byte = in.data[index];
  }
  uint32_t found = index * 8 + kLeading.zeros[byte];
  return found < limit ? found : length;
}

// Runs summed over make-up codes up to a terminating code; -1 when a code does
// not match (see FaxGetRun for where the position is left).
constexpr int kRunSumCap = 1 << 24;

int ReadRun(FaxInput* in, bool black) {
  int sum = 0;
  for (;;) {
    int run = FaxGetRun(in, black);
    if (run < 0) return -1;
    sum += run;
    if (sum > kRunSumCap) sum = kRunSumCap;  // past any line; keeps the sum from overflowing
    // Values below 64 are terminating codes. A run of 200 arrives as 192 then 8, and a run of 64
    // as 64 then 0.
    if (run < 64) return sum;
  }
}

}  // namespace

// ---------------------------------------------------------------------------

FaxInput::FaxInput(const uint8_t* bytes, uint32_t byteCount, uint32_t bitPos)
    : data(bytes),
      size(bytes ? (byteCount < kFaxMaxDataSize ? byteCount : kFaxMaxDataSize) : 0),
      pos(bitPos) {}

// Sets zeroTail to the bit position just after the last 1 bit. For the bytes 12 50 00 (hex), n
// stops at 2 and 0x50 has 4 trailing zeros, giving 2 * 8 - 4 = 12. Data without any 1 bit gives 0,
// so FindNextOneBit returns at once.
void FaxInput::FindZeroTail() {
  uint32_t n = size;
  while (n > 0 && data[n - 1] == 0) --n;
  if (n == 0) {
    zeroTail = 0;
    return;
  }
  uint32_t last = data[n - 1];
  int trailingZeros = 0;
  while (!(last & (1u << trailingZeros))) ++trailingZeros;
  zeroTail = n * 8 - static_cast<uint32_t>(trailingZeros);
}

// At least one column must remain, since the line functions compute the last byte from columns -
// 1. Zero rows is a permitted value.
void FaxClampParams(FaxParams* params) {
  if (params->columns < 1) params->columns = 1;
  if (params->columns > kFaxMaxColumns) params->columns = kFaxMaxColumns;
  if (params->rows < 0) params->rows = 0;
  if (params->rows > kFaxMaxRows) params->rows = kFaxMaxRows;
}

// Returns the first pixel at or after start that has the wanted colour, or columns when there is
// none. If start already has that colour, start itself comes back, so callers looking for a real
// change must begin inside a run of the other colour.
int FaxFindChangingElement(const uint8_t* line, int columns, int start, bool lookForWhite) {
  if (start < 0) start = 0;
  if (start >= columns) return columns;
  const int lastByte = (columns - 1) >> 3;
  int index = start >> 3;
  const uint8_t* table = lookForWhite ? kLeading.zeros : kLeading.ones;
  const uint8_t skip = lookForWhite ? 0x00 : 0xFF;
  uint8_t mask = static_cast<uint8_t>(0xFF >> (start & 7));
  // The bits left of start are forced to the colour being skipped, so they cannot match. For the
  // bytes F0 0F with start 4, looking for white, the first byte becomes 0 and is skipped; the
  // second has 4 leading zeros, which gives pixel 12.
  uint8_t byte = lookForWhite ? static_cast<uint8_t>(line[index] & mask)
                              : static_cast<uint8_t>(line[index] | ~mask);
  while (byte == skip) {
    if (++index > lastByte) return columns;
    byte = line[index];
  }
  int found = index * 8 + table[byte];
  // The padding bits after the last pixel may match too, so a hit beyond the line counts as none.
  return found < columns ? found : columns;
}

// Finds b1, the first change on the reference line to the right of a0 that turns to the colour
// opposite the current one, and b2, the change after it. With the reference 11000111, a0 = 0 and
// white current, b1 is 2 and b2 is 5. A change that does not exist is placed at columns.
void FaxFindB1B2(const uint8_t* refLine, int columns, int a0, bool currentWhite, int* b1,
                 int* b2) {
  int start = a0 + 1;
  // The position before the line counts as white, so with a0 = -1 the search starts at pixel 0 and
  // can report a black first pixel as b1.
  bool colourAtA0 = a0 < 0 || a0 >= columns ? true : PixelIsWhite(refLine, a0);
  if (a0 >= 0 && colourAtA0 != currentWhite) {
    // a0 sits in a reference run of the opposite colour: b1 lies past that run.
    start = FaxFindChangingElement(refLine, columns, start, currentWhite);
  }
  *b1 = FaxFindChangingElement(refLine, columns, start, !currentWhite);
  *b2 = FaxFindChangingElement(refLine, columns, *b1, currentWhite);
}

// Paints the pixels from start up to but not including end black by clearing their bits. The range
// is clipped to the line, and an empty or reversed range does nothing.
void FaxFillBits(uint8_t* line, int columns, int start, int end) {
  if (start < 0) start = 0;
  if (end > columns) end = columns;
  if (start >= end) return;
  int first = start >> 3;
  int last = (end - 1) >> 3;
  // For start 3 and end 13 the head mask is 0x1F (pixels 3 to 7) and the tail mask 0xF8 (pixels 8
  // to 12).
  uint8_t headMask = static_cast<uint8_t>(0xFF >> (start & 7));
  uint8_t tailMask = static_cast<uint8_t>(0xFF << (7 - ((end - 1) & 7)));
  // When the run begins and ends in one byte, only the overlap of both masks may be cleared;
  // applying them in turn would blacken neighbouring pixels.
  if (first == last) {
    line[first] &= static_cast<uint8_t>(~(headMask & tailMask));
    return;
  }
  line[first] &= static_cast<uint8_t>(~headMask);
  if (last > first + 1) std::memset(line + first + 1, 0, static_cast<size_t>(last - first - 1));
  line[last] &= static_cast<uint8_t>(~tailMask);
}

// Reads one code, which may be a make-up code; ReadRun adds up the parts. On an invalid code pos
// stays in front of it, so that the caller can look for the next 1 bit from there.
int FaxGetRun(FaxInput* in, bool black) {
  const RunLookup& lookup = black ? kBlackLookup : kWhiteLookup;
  const int maxLength = black ? kBlackMaxLength : kWhiteMaxLength;
  uint32_t bits = Peek16(*in);
  RunEntry entry = lookup.first[bits >> 8];
  // The first lookup used the top 8 of the 16 bits; this takes the next 5.
  if (entry.sub) entry = lookup.second[entry.sub - 1][(bits >> 3) & 31];
  uint32_t left = BitsLeft(*in);
  if (entry.length == 0) {
    // Without the full longest code in hand the zeros past the end may be what
    // failed to match: count it as the end of the data.
    if (left < static_cast<uint32_t>(maxLength)) in->pos = in->BitLength();
    return -1;
  }
  // The match relied on zeros supplied past the end of the data, so the code is cut off and not
  // real.
  if (entry.length > left) {
    in->pos = in->BitLength();
    return -1;
  }
  in->pos += entry.length;
  return entry.run;
}

// An end-of-line code is at least 11 zeros followed by a 1. With fewer zeros the bits belong to
// the line and pos stays put, yet the result is still true: it says that a 1 bit remains, not that
// a code was skipped. On false pos is unchanged.
bool FaxSkipEOL(FaxInput* in) {
  if (in->AtEnd()) return false;
  uint32_t one = FindNextOneBit(*in);
  if (one >= in->BitLength()) return false;
  if (one - in->pos >= 11) in->pos = one + 1;
  return true;
}

// Runs alternate in colour beginning with white, so a line that starts black opens with a white
// run of 0. The line is complete once the runs add up to columns.
bool FaxGet1DLine(FaxInput* in, uint8_t* line, int columns) {
  int a0 = 0;
  bool white = true;
  while (!in->AtEnd()) {
    int run = ReadRun(in, !white);
    if (run < 0) {
      if (in->AtEnd()) return false;
      // An end-of-line code (or garbage) before the line is complete: the line
      // ends with what was decoded, after the next 1 bit.
      uint32_t one = FindNextOneBit(*in);
      if (one >= in->BitLength()) {
        in->pos = in->BitLength();
        return false;
      }
      in->pos = one + 1;
      return true;
    }
    // The run is longer than the rest of the line. A black one is still painted to the edge before
    // failing, so the caller keeps as much of the row as could be decoded.
    if (run > columns - a0) {
      if (!white) FaxFillBits(line, columns, a0, columns);
      return false;
    }
    int end = a0 + run;
    if (!white) FaxFillBits(line, columns, a0, end);
    white = !white;
    if (end >= columns) return true;
    a0 = end;
  }
  return false;
}

// Walks the line by a0, the position reached so far, and white, the colour of the run in progress.
// Each mode code moves a0 to the right or leaves it in place, and always consumes bits, so the
// loop ends even on data that makes no progress.
bool FaxG4GetRow(FaxInput* in, uint8_t* line, const uint8_t* refLine, int columns) {
  // Just before the first pixel, so that a change at pixel 0 of the reference line still lies to
  // the right of a0.
  int a0 = -1;
  bool white = true;
  while (!in->AtEnd()) {
    uint32_t codeStart = in->pos;
    ModeEntry mode = kModes.entries[Peek16(*in) >> 9];
    // A match that needs more bits than are left was completed by the zeros past the end.
    if (mode.length > BitsLeft(*in)) {
      in->pos = in->BitLength();
      return false;
    }
    in->pos += mode.length;
    int b1 = columns;
    int b2 = columns;
    if (mode.mode != kModeHorizontal && mode.mode != kModeExtension && mode.mode != kModeNone) {
      FaxFindB1B2(refLine, columns, a0, white, &b1, &b2);
    }
    int a1;
    switch (mode.mode) {
      case kModeV0: a1 = b1; break;
      case kModeVR1: a1 = b1 + 1; break;
      case kModeVR2: a1 = b1 + 2; break;
      case kModeVR3: a1 = b1 + 3; break;
      case kModeVL1: a1 = b1 - 1; break;
      case kModeVL2: a1 = b1 - 2; break;
      case kModeVL3: a1 = b1 - 3; break;
      case kModeHorizontal: {
        int start = a0 < 0 ? 0 : a0;
        // Two runs follow, the first in the current colour and the second in the other; the
        // current colour is the same afterwards. With a0 = 10, white, and runs 4 and 3, pixels 14
        // to 16 turn black and a0 becomes 17, still white.
        int first = ReadRun(in, !white);
        if (first < 0) return false;
        int second = ReadRun(in, white);
        if (second < 0) return false;
        // Comparing with the space left, before any addition, stops an overlong run from pushing a
        // position past the line.
        if (first > columns - start) {
          if (!white) FaxFillBits(line, columns, start, columns);
          return false;
        }
        int middle = start + first;
        if (second > columns - middle) {
          if (white) FaxFillBits(line, columns, middle, columns);
          else FaxFillBits(line, columns, start, middle);
          return false;
        }
        int end = middle + second;
        if (white) FaxFillBits(line, columns, middle, end);
        else FaxFillBits(line, columns, start, middle);
        a0 = end;
        if (a0 >= columns) return true;
        continue;
      }
      case kModePass:
        // The current run continues beneath the reference run from b1 to b2, so the colour does
        // not flip; a black run is painted up to b2 now, because a0 moves on.
        if (!white) FaxFillBits(line, columns, a0, b2);
        a0 = b2;
        if (a0 >= columns) return true;
        continue;
      case kModeExtension:
        // Uncompressed mode is not supported: skip the extension code's bits.
        if (BitsLeft(*in) < 3) {
          in->pos = in->BitLength();
          return false;
        }
        in->pos += 3;
        continue;
      default:  // the start of an end-of-line code ends the line
        // Goes back to the start of the code, since 7 bits of it were consumed above, and skips
        // the 12 bits of an end-of-line code: 11 zeros and a 1. Pixels not yet decoded stay as
        // they were.
        in->pos = codeStart;
        Advance(in, 12);
        return true;
    }
    // Vertical modes: a1 may neither move back nor leave the line.
    if (a1 < 0 || a1 < a0 || a1 > columns) return false;
    if (!white) FaxFillBits(line, columns, a0, a1);
    if (a1 >= columns) return true;
    a0 = a1;
    // With white current and b1 = 20, VL2 gives a1 = 18: pixels up to 17 stay white and a black
    // run starts at 18. That run is painted only when a later code tells where it ends.
    white = !white;
  }
  return false;
}

// A negative k means every line is two-dimensional, 0 means every line is one-dimensional, and a
// positive k means a tag bit before each line decides: 1 for one-dimensional, 0 for
// two-dimensional. For positive k, pos must be on that tag bit, which is where FaxSkipEOL leaves
// it after an end-of-line code. refLine is read only for two-dimensional lines.
bool FaxDecodeLine(FaxInput* in, int k, uint8_t* line, const uint8_t* refLine, int columns) {
  if (k < 0) return FaxG4GetRow(in, line, refLine, columns);
  if (k > 0) {
    // Checked first because the tag bit is read directly from data, without the zero filling that
    // Peek16 provides.
    if (in->AtEnd()) return false;
    bool oneDimensional = (in->data[in->pos >> 3] >> (7 - (in->pos & 7))) & 1;
    ++in->pos;
    if (!oneDimensional) return FaxG4GetRow(in, line, refLine, columns);
  }
  return FaxGet1DLine(in, line, columns);
}

}  // namespace vz
