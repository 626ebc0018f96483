/*
 * Decodes PDF stream data chunk by chunk, appending the result to a BinaryBuffer. Input may be cut
 * anywhere, so each filter keeps its unfinished state in members between v_FilterIn calls: the
 * zlib context, leftover LZW bits, a partial row, a digit group, half a byte or the rest of a run.
 * ReportEndOfData is called on an end mark, on unusable data or when memory runs out, and a failed
 * emit stops work on the chunk. ASCII85 and ASCIIHex also flush an incomplete group in
 * v_FilterFinish.
 */
#include "engine/core/codec/filter_decoders.h"

#include <cstring>

#include <zlib.h>

#include "engine/core/base/memory.h"
#include "engine/core/codec/flate_adapter.h"
#include "engine/core/codec/stream_decoders.h"
#include "engine/core/objects/char_class.h"

namespace vz {

// ---------------------------------------------------------------------------
// Flate

FlateFilter::~FlateFilter() {
  FlateEnd(context_);
  MemFree(block_);
}

void FlateFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  if (!context_) {
    context_ = FlateCreate();
    if (context_) block_ = static_cast<uint8_t*>(MemAlloc(kFilterBlockSize));
    if (!context_ || !block_) {
      ReportEndOfData();
      return;
    }
  }
  FlateSetInput(context_, data, size);
  for (;;) {
    const int result = FlateOutput(context_, block_, kFilterBlockSize);
    const uint32_t produced = kFilterBlockSize - FlateGetAvailOut(context_);
    // Emitted before the result is looked at, because the call that reports the stream end or an
    // error may also have produced the last bytes.
    if (produced && !Emit(out, block_, produced)) break;
    if (result == Z_BUF_ERROR) break;  // needs more input
    if (result != Z_OK) {
      // The end of the deflate data, or an error in it.
      ReportEndOfData();
      break;
    }
  }
  // zlib must not keep pointing at the caller's chunk.
  FlateSetInput(context_, nullptr, 0);
}

// ---------------------------------------------------------------------------
// LZW

LzwFilter::LzwFilter(int earlyChange) { table_.Reset(earlyChange); }

void LzwFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  for (uint32_t i = 0; i < size; ++i) {
    // Codes are packed from the high bit down, so new bytes enter at the low end. At most 11 bits
    // are left waiting, so the accumulator never holds more than 19.
    bits_ = (bits_ << 8) | data[i];
    bitsHeld_ += 8;
    const int width = table_.GetCodeWidth();
    if (bitsHeld_ < width) continue;
    // Fewer than width bits were held, so one byte completes at most one code.
    bitsHeld_ -= width;
    // With 9-bit codes, the bytes 0x80 0x0B give 16 held bits; 7 remain after the code, 0x800B >>
    // 7 is 256 (clear), and the mask below keeps 0x0B for the next code.
    const uint32_t code = (bits_ >> bitsHeld_) & ((1u << width) - 1);
    bits_ &= (1u << bitsHeld_) - 1;
    if (!DecodeCode(code, out)) {
      ReportEndOfData();
      return;
    }
  }
}

bool LzwFilter::DecodeCode(uint32_t code, BinaryBuffer& out) {
  if (code == 256) {
    table_.Clear();
    return true;
  }
  // The end code ends the data, and so does a code that gives no string (a
  // table code first, or one past the next free entry).
  if (code == 257) return false;
  // Expand gives the length first, so that WriteString can write straight into output reserved at
  // that size. Commit comes last: when it returns false the data ends, but this string has already
  // been committed to the output.
  const int length = table_.Expand(code);
  if (length == 0) return false;
  uint8_t* dest = ReserveOutput(out, static_cast<uint32_t>(length));
  if (!dest) return false;
  table_.WriteString(dest);
  CommitOutput(out, static_cast<uint32_t>(length));
  return table_.Commit(code);
}

// ---------------------------------------------------------------------------
// Predictors

PredictorFilter* PredictorFilter::Create(int predictor, int colors, int bitsPerComponent,
                                         int columns) {
  // Predictor 1 or less means no prediction, so there is no filter to build. Values from 10 up all
  // select PNG alike, since each PNG row names its own method in its tag byte.
  if (predictor <= 1) return nullptr;
  uint32_t rowBytes = 0;
  uint32_t pixelBytes = 0;
  if (!PredictorRowGeometry(colors, bitsPerComponent, columns, &rowBytes, &pixelBytes)) {
    return nullptr;
  }
  return New<PredictorFilter>(predictor >= 10, colors, bitsPerComponent, columns, rowBytes,
                              pixelBytes);
}

PredictorFilter::PredictorFilter(bool png, int colors, int bitsPerComponent, int columns,
                                 uint32_t rowBytes, uint32_t pixelBytes)
    : png_(png),
      colors_(colors),
      bitsPerComponent_(bitsPerComponent),
      columns_(columns),
      rowBytes_(rowBytes),
      rowSize_(png ? rowBytes + 1 : rowBytes),
      pixelBytes_(pixelBytes) {}

PredictorFilter::~PredictorFilter() {
  MemFree(row_);
  MemFree(previous_);
}

// Makes row_ hold at least needed bytes by doubling from 256, capped at one full row. The cap
// never falls below needed, because the caller asks for no more than rowSize_. For a 1500-byte
// row, needs of 1000 and then 1100 give capacities of 1000 and 1500. On failure the old buffer
// stays owned by row_.
bool PredictorFilter::GrowRow(uint32_t needed) {
  if (needed <= rowCapacity_) return true;
  uint64_t capacity = rowCapacity_ ? static_cast<uint64_t>(rowCapacity_) * 2 : 256;
  if (capacity < needed) capacity = needed;
  if (capacity > rowSize_) capacity = rowSize_;
  uint8_t* row = static_cast<uint8_t*>(MemRealloc(row_, static_cast<size_t>(capacity), 0));
  if (!row) return false;
  row_ = row;
  rowCapacity_ = static_cast<uint32_t>(capacity);
  return true;
}

void PredictorFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  while (size > 0) {
    // Takes only what completes the current row, so a chunk may finish several rows and leave the
    // start of another.
    uint32_t take = rowSize_ - fill_;
    if (take > size) take = size;
    if (!GrowRow(fill_ + take)) {
      ReportEndOfData();
      return;
    }
    std::memcpy(row_ + fill_, data, take);
    fill_ += take;
    data += take;
    size -= take;
    if (fill_ == rowSize_ && !FinishRow(out)) return;
  }
}

bool PredictorFilter::FinishRow(BinaryBuffer& out) {
  fill_ = 0;
  if (!png_) {
    // Decoded in place and without the row above, so previous_ stays unused for TIFF.
    TiffUnpredictRow(row_, rowBytes_, colors_, bitsPerComponent_, columns_);
    ++rowsDone_;
    return Emit(out, row_, rowBytes_);
  }

  // The tag byte leads the row; the row above lies one byte into previous_.
  PngUnpredictRow(row_[0], row_ + 1, rowsDone_ > 0 ? previous_ + 1 : nullptr, rowBytes_,
                  pixelBytes_);
  ++rowsDone_;
  // The decoded row becomes the one above the next.
  uint8_t* swapRow = previous_;
  // The capacities travel with their buffers, which grow separately. After the first row row_
  // becomes null with capacity 0, and GrowRow allocates the second buffer.
  const uint32_t swapCapacity = previousCapacity_;
  previous_ = row_;
  previousCapacity_ = rowCapacity_;
  row_ = swapRow;
  rowCapacity_ = swapCapacity;
  return Emit(out, previous_ + 1, rowBytes_);
}

// ---------------------------------------------------------------------------
// ASCII85

bool Ascii85Filter::FlushGroup(BinaryBuffer& out) {
  uint8_t bytes[4];
  const uint32_t n = Ascii85GroupBytes(value_, digits_, bytes);
  // Cleared before the emit, so the next group starts from zero whatever the outcome.
  digits_ = 0;
  value_ = 0;
  return Emit(out, bytes, n);
}

// A three-state machine. 'z' stands for four zero bytes only between groups; inside a group it is
// skipped like other stray bytes. After a tilde, everything up to '>' is passed over.
void Ascii85Filter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  for (uint32_t i = 0; i < size; ++i) {
    const uint8_t c = data[i];
    if (IsWhiteSpaceChar(c)) continue;
    if (state_ == 0) {
      if (IsAscii85Digit(c)) {
        value_ = c - 33u;
        digits_ = 1;
        state_ = 1;
      } else if (c == 'z') {
        if (!EmitRepeat(out, 0, 4)) return;
      } else if (c == '~') {
        state_ = 2;
      }
    } else if (state_ == 1) {
      if (IsAscii85Digit(c)) {
        // Base 85 with the first digit most significant: '9' then 'j' gives 24 * 85 + 73 = 2113.
        value_ = value_ * 85 + (c - 33u);
        if (++digits_ == 5) {
          state_ = 0;
          if (!FlushGroup(out)) return;
        }
      } else if (c == '~') {
        state_ = 2;
        if (!FlushGroup(out)) return;
      }
    } else if (c == '>') {
      ReportEndOfData();
      return;
    }
  }
}

void Ascii85Filter::v_FilterFinish(BinaryBuffer& out) {
  // After a tilde the last group has already been flushed, so only state 1 still holds digits.
  if (state_ == 1) FlushGroup(out);
  state_ = 0;
}

// ---------------------------------------------------------------------------
// ASCIIHex

void AsciiHexFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  for (uint32_t i = 0; i < size; ++i) {
    const uint8_t c = data[i];
    if (IsWhiteSpaceChar(c)) continue;
    const int digit = HexNibble(c);
    if (digit < 0) {
      // '>' or garbage ends the data.
      v_FilterFinish(out);
      ReportEndOfData();
      return;
    }
    if (!highPending_) {
      // The first digit of a pair is the high half: '4' then '1' gives 0x41.
      high_ = static_cast<uint8_t>(digit);
      highPending_ = true;
    } else {
      highPending_ = false;
      if (!EmitByte(out, static_cast<uint8_t>(high_ << 4 | digit))) return;
    }
  }
}

// A lone final digit counts as if followed by 0, so '7' gives 0x70. Clearing highPending_ keeps a
// second call, after '>' has already flushed the digit, from emitting it again.
void AsciiHexFilter::v_FilterFinish(BinaryBuffer& out) {
  if (!highPending_) return;
  highPending_ = false;
  EmitByte(out, static_cast<uint8_t>(high_ << 4));
}

// ---------------------------------------------------------------------------
// RunLength

void RunLengthFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  while (size > 0) {
    if (state_ == 0) {
      const uint8_t length = *data++;
      --size;
      if (length < 128) {
        // Lengths 0 to 127 announce 1 to 128 literal bytes.
        count_ = length + 1u;
        state_ = 1;
      } else if (length > 128) {
        // Length 129 repeats the next byte 128 times, and 255 repeats it twice.
        count_ = 257u - length;
        state_ = 2;
      } else {
        ReportEndOfData();
        return;
      }
    } else if (state_ == 1) {
      // A literal run longer than the chunk is copied in part; count_ keeps the remainder and
      // state_ stays 1 for the next chunk.
      const uint32_t n = count_ < size ? count_ : size;
      if (!Emit(out, data, n)) return;
      data += n;
      size -= n;
      count_ -= n;
      if (count_ == 0) state_ = 0;
    } else {
      const uint8_t byte = *data++;
      --size;
      state_ = 0;
      if (!EmitRepeat(out, byte, count_)) return;
    }
  }
}

}  // namespace vz
