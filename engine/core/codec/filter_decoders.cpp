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
  FlateEnd(m_context);
  MemFree(m_block);
}

void FlateFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  if (!m_context) {
    m_context = FlateCreate();
    if (m_context) m_block = static_cast<uint8_t*>(MemAlloc(kFilterBlockSize));
    if (!m_context || !m_block) {
      ReportEndOfData();
      return;
    }
  }
  FlateSetInput(m_context, data, size);
  for (;;) {
    const int result = FlateOutput(m_context, m_block, kFilterBlockSize);
    const uint32_t produced = kFilterBlockSize - FlateGetAvailOut(m_context);
    if (produced && !Emit(out, m_block, produced)) break;
    if (result == Z_BUF_ERROR) break;  // needs more input
    if (result != Z_OK) {
      // The end of the deflate data, or an error in it.
      ReportEndOfData();
      break;
    }
  }
  // zlib must not keep pointing at the caller's chunk.
  FlateSetInput(m_context, nullptr, 0);
}

// ---------------------------------------------------------------------------
// LZW

LzwFilter::LzwFilter(int earlyChange) { m_table.Reset(earlyChange); }

void LzwFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  for (uint32_t i = 0; i < size; ++i) {
    m_bits = (m_bits << 8) | data[i];
    m_bitsHeld += 8;
    const int width = m_table.GetCodeWidth();
    if (m_bitsHeld < width) continue;
    // Fewer than width bits were held, so one byte completes at most one code.
    m_bitsHeld -= width;
    const uint32_t code = (m_bits >> m_bitsHeld) & ((1u << width) - 1);
    m_bits &= (1u << m_bitsHeld) - 1;
    if (!DecodeCode(code, out)) {
      ReportEndOfData();
      return;
    }
  }
}

bool LzwFilter::DecodeCode(uint32_t code, BinaryBuffer& out) {
  if (code == 256) {
    m_table.Clear();
    return true;
  }
  // The end code ends the data, and so does a code that gives no string (a
  // table code first, or one past the next free entry).
  if (code == 257) return false;
  const int length = m_table.Expand(code);
  if (length == 0) return false;
  uint8_t* dest = ReserveOutput(out, static_cast<uint32_t>(length));
  if (!dest) return false;
  m_table.WriteString(dest);
  CommitOutput(out, static_cast<uint32_t>(length));
  return m_table.Commit(code);
}

// ---------------------------------------------------------------------------
// Predictors

PredictorFilter* PredictorFilter::Create(int predictor, int colors, int bitsPerComponent,
                                         int columns) {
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
    : m_png(png),
      m_colors(colors),
      m_bitsPerComponent(bitsPerComponent),
      m_columns(columns),
      m_rowBytes(rowBytes),
      m_rowSize(png ? rowBytes + 1 : rowBytes),
      m_pixelBytes(pixelBytes) {}

PredictorFilter::~PredictorFilter() {
  MemFree(m_row);
  MemFree(m_previous);
}

bool PredictorFilter::GrowRow(uint32_t needed) {
  if (needed <= m_rowCapacity) return true;
  uint64_t capacity = m_rowCapacity ? static_cast<uint64_t>(m_rowCapacity) * 2 : 256;
  if (capacity < needed) capacity = needed;
  if (capacity > m_rowSize) capacity = m_rowSize;
  uint8_t* row = static_cast<uint8_t*>(MemRealloc(m_row, static_cast<size_t>(capacity), 0));
  if (!row) return false;
  m_row = row;
  m_rowCapacity = static_cast<uint32_t>(capacity);
  return true;
}

void PredictorFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  while (size > 0) {
    uint32_t take = m_rowSize - m_fill;
    if (take > size) take = size;
    if (!GrowRow(m_fill + take)) {
      ReportEndOfData();
      return;
    }
    std::memcpy(m_row + m_fill, data, take);
    m_fill += take;
    data += take;
    size -= take;
    if (m_fill == m_rowSize && !FinishRow(out)) return;
  }
}

bool PredictorFilter::FinishRow(BinaryBuffer& out) {
  m_fill = 0;
  if (!m_png) {
    TiffUnpredictRow(m_row, m_rowBytes, m_colors, m_bitsPerComponent, m_columns);
    ++m_rowsDone;
    return Emit(out, m_row, m_rowBytes);
  }

  // The tag byte leads the row; the row above lies one byte into m_previous.
  PngUnpredictRow(m_row[0], m_row + 1, m_rowsDone > 0 ? m_previous + 1 : nullptr, m_rowBytes,
                  m_pixelBytes);
  ++m_rowsDone;
  // The decoded row becomes the one above the next.
  uint8_t* swapRow = m_previous;
  const uint32_t swapCapacity = m_previousCapacity;
  m_previous = m_row;
  m_previousCapacity = m_rowCapacity;
  m_row = swapRow;
  m_rowCapacity = swapCapacity;
  return Emit(out, m_previous + 1, m_rowBytes);
}

// ---------------------------------------------------------------------------
// ASCII85

bool Ascii85Filter::FlushGroup(BinaryBuffer& out) {
  uint8_t bytes[4];
  const uint32_t n = Ascii85GroupBytes(m_value, m_digits, bytes);
  m_digits = 0;
  m_value = 0;
  return Emit(out, bytes, n);
}

void Ascii85Filter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  for (uint32_t i = 0; i < size; ++i) {
    const uint8_t c = data[i];
    if (IsWhiteSpaceChar(c)) continue;
    if (m_state == 0) {
      if (IsAscii85Digit(c)) {
        m_value = c - 33u;
        m_digits = 1;
        m_state = 1;
      } else if (c == 'z') {
        if (!EmitRepeat(out, 0, 4)) return;
      } else if (c == '~') {
        m_state = 2;
      }
    } else if (m_state == 1) {
      if (IsAscii85Digit(c)) {
        m_value = m_value * 85 + (c - 33u);
        if (++m_digits == 5) {
          m_state = 0;
          if (!FlushGroup(out)) return;
        }
      } else if (c == '~') {
        m_state = 2;
        if (!FlushGroup(out)) return;
      }
    } else if (c == '>') {
      ReportEndOfData();
      return;
    }
  }
}

void Ascii85Filter::v_FilterFinish(BinaryBuffer& out) {
  if (m_state == 1) FlushGroup(out);
  m_state = 0;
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
    if (!m_highPending) {
      m_high = static_cast<uint8_t>(digit);
      m_highPending = true;
    } else {
      m_highPending = false;
      if (!EmitByte(out, static_cast<uint8_t>(m_high << 4 | digit))) return;
    }
  }
}

void AsciiHexFilter::v_FilterFinish(BinaryBuffer& out) {
  if (!m_highPending) return;
  m_highPending = false;
  EmitByte(out, static_cast<uint8_t>(m_high << 4));
}

// ---------------------------------------------------------------------------
// RunLength

void RunLengthFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  while (size > 0) {
    if (m_state == 0) {
      const uint8_t length = *data++;
      --size;
      if (length < 128) {
        m_count = length + 1u;
        m_state = 1;
      } else if (length > 128) {
        m_count = 257u - length;
        m_state = 2;
      } else {
        ReportEndOfData();
        return;
      }
    } else if (m_state == 1) {
      const uint32_t n = m_count < size ? m_count : size;
      if (!Emit(out, data, n)) return;
      data += n;
      size -= n;
      m_count -= n;
      if (m_count == 0) m_state = 0;
    } else {
      const uint8_t byte = *data++;
      --size;
      m_state = 0;
      if (!EmitRepeat(out, byte, m_count)) return;
    }
  }
}

}  // namespace vz
