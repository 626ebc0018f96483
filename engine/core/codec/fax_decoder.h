#ifndef VZ_ENGINE_CORE_CODEC_FAX_DECODER_H
#define VZ_ENGINE_CORE_CODEC_FAX_DECODER_H

// CCITT fax (T.4 one- and two-dimensional, T.6) line decoding.
//
// A line is a bit row, most significant bit first, with white pixels as 1 bits
// and black pixels as 0 bits while decoding; a line starts all white (0xFF) and
// black runs clear bits. Positions on a line run from 0 to columns; -1 is the
// imaginary white pixel before the line. The routines touch only the
// (columns + 7) / 8 bytes of a line and keep no state of their own, so any
// owner of the encoded bytes (a whole buffer, or a push filter's pending
// bytes) can drive them row by row.

#include <cstdint>

namespace vz {

class PdfDictionary;

// Caps on sizes taken from files, applied before anything is allocated.
constexpr int kFaxMaxColumns = 1 << 16;
constexpr int kFaxMaxRows = 1 << 20;
// Encoded data beyond this many bytes is ignored, so that bit positions fit.
constexpr uint32_t kFaxMaxDataSize = 0x1FFFFFFFu;

// The decoding parameters of a CCITTFaxDecode filter.
struct FaxParams {
  int k = 0;               // < 0 two-dimensional only, 0 one-dimensional, > 0 mixed
  bool endOfLine = false;  // an end-of-line code may follow each row
  bool byteAlign = false;  // each row starts on a byte boundary
  bool blackIs1 = false;   // invert the finished row
  int columns = 1728;      // 1 .. kFaxMaxColumns
  int rows = 0;            // 0 .. kFaxMaxRows (0: none known)
};

// Reads "K", "EndOfLine", "EncodedByteAlign", "BlackIs1" (0 when missing),
// "Columns" (1728 when missing, 0 takes width) and "Rows" (missing or 0 takes
// height) from the dictionary, or the defaults without one; then clamps
// columns to 1 .. kFaxMaxColumns and rows to 0 .. kFaxMaxRows.
FaxParams FaxReadParams(const PdfDictionary* params, int width, int height);
// The clamping alone.
void FaxClampParams(FaxParams* params);

// The encoded bits: data of size bytes, the next bit to read, and the position
// from which every remaining bit is known to be 0 (UINT32_MAX when not known; a
// whole-buffer owner sets it once so that end-of-line searches over a long zero
// tail stay cheap).
struct FaxInput {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t pos = 0;
  uint32_t zeroTail = 0xFFFFFFFFu;

  FaxInput() = default;
  FaxInput(const uint8_t* bytes, uint32_t byteCount, uint32_t bitPos = 0);

  uint32_t BitLength() const { return size * 8; }
  bool AtEnd() const { return pos >= size * 8; }
  // Sets zeroTail by looking back from the end for the last nonzero byte.
  void FindZeroTail();
};

// The first position at or after start whose bit is 1 (lookForWhite) or 0;
// columns when there is none on the line.
int FaxFindChangingElement(const uint8_t* line, int columns, int start, bool lookForWhite);

// b1: the first changing element of the reference line to the right of a0
// whose new colour is opposite to the current colour; b2: the next changing
// element after b1. Both columns when the line ends first.
void FaxFindB1B2(const uint8_t* refLine, int columns, int a0, bool currentWhite, int* b1, int* b2);

// Makes pixels max(start, 0) .. min(end, columns) - 1 black.
void FaxFillBits(uint8_t* line, int columns, int start, int end);

// One run-length code of the white or black table: its run, or -1 when no code
// matches. A code that does not match is not consumed, except that a code cut
// off by the end of the data leaves the position at the end.
int FaxGetRun(FaxInput* in, bool black);

// False at the end of the data or when no 1 bit follows; otherwise true, and
// when the 1 bit is preceded by at least 11 zero bits (an end-of-line code with
// any fill) the position moves past it.
bool FaxSkipEOL(FaxInput* in);

// One one-dimensional (modified Huffman) line into a line that starts white.
// False when the data ends first or a run leaves the line.
bool FaxGet1DLine(FaxInput* in, uint8_t* line, int columns);

// One two-dimensional (modified READ) line against the reference line. False
// when the data ends first or a code moves the position backwards or past the
// end of the line.
bool FaxG4GetRow(FaxInput* in, uint8_t* line, const uint8_t* refLine, int columns);

// One line by K: two-dimensional for k < 0; for k > 0 a tag bit selects one-
// dimensional (1) or two-dimensional (0); one-dimensional for k == 0. Does not
// touch the reference line.
bool FaxDecodeLine(FaxInput* in, int k, uint8_t* line, const uint8_t* refLine, int columns);

}  // namespace vz

#endif
