// libFuzzer target for the CCITT fax decoder (built and run by tools/fuzz.sh).
// fuzz-seeds: tests/data/codec/fax/seeds
//
// Input: byte 0 chooses K (-1, 0, 1, 4 by its low two bits), EndOfLine (bit
// 2), EncodedByteAlign (bit 3), BlackIs1 (bit 4), a row buffer wider than
// Columns (bit 5) and a jump back to an earlier row at the end (bit 6); bytes
// 1-2 are Columns and bytes 3-4 Rows (big-endian); the rest is the encoded data.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/codec/fax_scanline_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 5) return 0;
  static const int kKs[] = {-1, 0, 1, 4};
  vz::FaxParams p;
  uint8_t mode = input[0];
  p.k = kKs[mode & 3];
  p.endOfLine = (mode & 4) != 0;
  p.byteAlign = (mode & 8) != 0;
  p.blackIs1 = (mode & 16) != 0;
  p.columns = (input[1] << 8) | input[2];
  p.rows = (input[3] << 8) | input[4];
  int width = (mode & 32) ? p.columns + 100 : 0;
  // A copy of exactly the data, so that any read past it is caught.
  std::vector<uint8_t> data(input + 5, input + size);
  vz::FaxScanlineDecoder decoder;
  if (!decoder.CreateWithParams(data.data(), static_cast<uint32_t>(data.size()), p, width)) {
    return 0;
  }
  const uint32_t rowSize = decoder.GetRowSize();
  uint32_t sum = 0;
  int rows = 0;
  while (const uint8_t* row = decoder.GetScanline(rows)) {
    sum += row[0] + row[rowSize - 1];  // the whole buffer is readable
    ++rows;
  }
  if (decoder.GetSrcOffset() > data.size()) __builtin_trap();
  if ((mode & 64) && rows > 1) {
    const uint8_t* again = decoder.GetScanline(rows / 2);
    if (!again) __builtin_trap();  // a row decoded once decodes again
    sum += again[0];
  }
  return sum == 0xFFFFFFFFu;  // keeps the reads
}
