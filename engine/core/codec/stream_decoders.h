#ifndef VZ_ENGINE_CORE_CODEC_STREAM_DECODERS_H
#define VZ_ENGINE_CORE_CODEC_STREAM_DECODERS_H

// Whole-buffer decoders for the byte-producing stream filters (Flate, LZW,
// ASCII85, ASCIIHex, RunLength) and the PNG and TIFF predictors, over plain
// buffers and plain parameters. Every output buffer comes from the memory
// manager and passes to the caller (MemFree); the input is never freed here.
//
// Output is bounded so that a small hostile stream cannot claim unbounded
// memory: Flate output stops at 1032 × input + 1024 bytes (more than any valid
// deflate data can give), LZW output at 4096 × input bytes (every code takes at
// least 9 bits and stands for at most 3840 bytes), and both at kMaxDecodedSize.

#include <cstdint>

namespace vz {

constexpr uint32_t kMaxDecodedSize = 1u << 28;

// The largest predictor row accepted; larger geometry skips the predictor.
constexpr uint32_t kMaxPredictorRowSize = 1u << 28;

// What DecodeParms says to a Flate or LZW filter.
struct FlateLzwParams {
  int predictor = 0;  // 10 or more: PNG; exactly 2: TIFF; anything else: none
  int colors = 1;
  int bitsPerComponent = 8;
  int columns = 1;
  int earlyChange = 1;  // any nonzero value counts as 1
};

// The most output a Flate or LZW stream of size input bytes may give.
uint32_t FlateOutputLimit(uint32_t size);
uint32_t LzwOutputLimit(uint32_t size);

// Inflates a whole buffer; starts with expectedSize bytes of output (believed up
// to 64 times the input; four times the input when 0), grows in steps of
// max(size, 10240, half the buffer) and gives back a large unused tail at the
// end. A data error ends the output without failing, and so does reaching
// outputLimit bytes. False only when memory or
// zlib's state cannot be had.
bool FlateDecodeAll(const uint8_t* data, uint32_t size, uint32_t expectedSize, uint8_t** out,
                    uint32_t* outSize, uint32_t* consumed, uint32_t outputLimit = kMaxDecodedSize);

// The string table of an LZW decoder, shared by LzwDecoder and the push
// filter: codes of 9 to 12 bits, 256 clears the table, 257 ends the data, and
// with EarlyChange 1 the code width grows one code early. A code is taken in
// two steps: Expand gives its string, and once the caller has written that
// out, Commit enters it in the table.
class LzwTable {
 public:
  static constexpr int kTableSize = 4094;
  static constexpr int kStackSize = 4000;

  LzwTable();

  // A fresh table; any nonzero earlyChange counts as 1.
  void Reset(int earlyChange);
  // What code 256 does: 9-bit codes, an empty table and no previous code.
  void Clear();

  int GetCodeWidth() const { return codeWidth_; }
  // False at the start and after a clear, where only a literal may come.
  bool HasPrevious() const { return previous_ >= 0; }

  // The length of the string of a literal (below 256) or of a table code (258
  // up to the next free one, after a previous code); 0 when the code gives no
  // string and the data ends there.
  int Expand(uint32_t code) {
    if (code >= 256) return ExpandTableCode(code);
    stack_[0] = static_cast<uint8_t>(code);
    length_ = 1;
    return length_;
  }
  // Writes the string Expand has just given (its length in bytes).
  void WriteString(uint8_t* dest) const {
    for (int i = length_ - 1; i >= 0; --i) *dest++ = stack_[i];
  }
  // Enters the code that Expand has just given; false when the data ends with
  // it (it refers to the entry the table is full without).
  bool Commit(uint32_t code) {
    if (length_ <= 0) return false;
    lastFirst_ = stack_[length_ - 1];
    if (code >= 256) {
      if (previous_ >= 258 + entryCount_) return false;
    } else if (previous_ < 0) {
      previous_ = static_cast<int32_t>(code);
      return true;
    }
    AddEntry(static_cast<uint32_t>(previous_), lastFirst_);
    previous_ = static_cast<int32_t>(code);
    return true;
  }

 private:
  int ExpandTableCode(uint32_t code);
  void AddEntry(uint32_t prefix, uint8_t byte) {
    if (entryCount_ >= kTableSize - earlyChange_) return;
    table_[entryCount_++] = (prefix << 16) | byte;
    const int next = entryCount_ + 258 + earlyChange_;
    if (next == 512) {
      codeWidth_ = 10;
    } else if (next == 1024) {
      codeWidth_ = 11;
    } else if (next == 2048) {
      codeWidth_ = 12;
    }
  }

  int earlyChange_ = 1;
  int codeWidth_ = 9;
  int entryCount_ = 0;
  int32_t previous_ = -1;
  uint8_t lastFirst_ = 0;  // the first byte of the last string
  int length_ = 0;         // of the last string Expand gave
  uint32_t table_[kTableSize];
  uint8_t stack_[kStackSize];  // the string, last byte first
};

// LZW code reader (most significant bit first) over a whole buffer. Results
// of Decode.
constexpr int kLzwOk = 0;
constexpr int kLzwInvalid = 2;
constexpr int kLzwOutputFull = -5;

class LzwDecoder {
 public:
  LzwDecoder() = default;

  // Decodes from a fresh state. On entry *outputCount is the capacity of output
  // (output may be null to measure); on return it holds the bytes produced and
  // *inputSize the input bytes consumed, rounded up. A first code of 258 or
  // more (after the start or a clear code) is invalid data; a code beyond the
  // next free one ends the data.
  int Decode(uint8_t* output, uint32_t* outputCount, const uint8_t* input, uint32_t* inputSize,
             int earlyChange);

 private:
  LzwTable table_;
};

// Flate or LZW decoding followed by the predictor the parameters ask for
// (params null: no predictor, EarlyChange 1), the decoded data ending at
// outputLimit bytes. Returns the input bytes consumed, or -1 when the data
// cannot be decoded (invalid LZW data, no memory).
int DecodeFlateLzwWithParams(bool useLzw, const uint8_t* data, uint32_t size,
                             const FlateLzwParams* params, uint32_t expectedSize, uint8_t** out,
                             uint32_t* outSize, uint32_t outputLimit = kMaxDecodedSize);

// Each returns the input position where decoding stopped (after an end marker),
// or -1 when memory cannot be had.
int Ascii85Decode(const uint8_t* data, uint32_t size, uint8_t** out, uint32_t* outSize);
int HexDecode(const uint8_t* data, uint32_t size, uint8_t** out, uint32_t* outSize);
int RunLengthDecode(const uint8_t* data, uint32_t size, uint8_t** out, uint32_t* outSize);

// Row geometry of a predictor; false when the parameters are zero, negative,
// not a supported sample size (1, 2, 4, 8, 16) or absurdly large.
bool PredictorRowGeometry(int colors, int bitsPerComponent, int columns, uint32_t* rowBytes,
                          uint32_t* pixelBytes);

// Replaces *data (freed) by the unpredicted rows. False, with the buffer left
// as it is, when the geometry is rejected or memory cannot be had.
bool PngPredictor(uint8_t** data, uint32_t* size, int colors, int bitsPerComponent, int columns);
// Works in place; false (nothing changed) when the geometry is rejected.
bool TiffPredictor(uint8_t* data, uint32_t size, int colors, int bitsPerComponent, int columns);

// One-row and one-group steps, shared by the whole-buffer decoders above and
// the push filters (filter_decoders.h).

// Undoes one PNG row filter in place; tag 0 and unknown tags leave the row as
// it is. previous is the decoded row above, or null for the first row.
void PngUnpredictRow(uint8_t tag, uint8_t* row, const uint8_t* previous, uint32_t rowBytes,
                     uint32_t pixelBytes);
// Undoes the TIFF predictor in place on one row of rowBytes bytes, for
// geometry that PredictorRowGeometry accepted.
void TiffUnpredictRow(uint8_t* row, uint32_t rowBytes, int colors, int bitsPerComponent,
                      int columns);

inline bool IsAscii85Digit(uint8_t c) { return c >= '!' && c <= 'u'; }

// The bytes of an ASCII85 group of digits digits (value: the digits read so
// far, each c - 33): 4 for a whole group; digits - 1 for a group cut short,
// which counts as padded with 'u'; none for fewer than 2 digits.
inline uint32_t Ascii85GroupBytes(uint32_t value, int digits, uint8_t bytes[4]) {
  if (digits < 2) return 0;
  for (int i = digits; i < 5; ++i) value = value * 85 + 84;
  bytes[0] = static_cast<uint8_t>(value >> 24);
  bytes[1] = static_cast<uint8_t>(value >> 16);
  bytes[2] = static_cast<uint8_t>(value >> 8);
  bytes[3] = static_cast<uint8_t>(value);
  return static_cast<uint32_t>(digits - 1);
}

}  // namespace vz

#endif
