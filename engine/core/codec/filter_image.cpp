#include "engine/core/codec/filter_image.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/codec/jpeg_adapter.h"
#include "engine/core/base/owned.h"

namespace vz {

namespace {

// libjpeg holds back at most a marker segment or an MCU when it suspends; far
// more unread input than this means it is stuck.
constexpr int32_t kDctMaxPending = 1 << 22;

// Rows wider than this many bytes are not decoded.
constexpr uint64_t kDctMaxRowSize = 1u << 26;

}  // namespace

// ---------------------------------------------------------------------------
// DCT

DctFilter::~DctFilter() {
  JpegDestroy(m_context);
  MemFree(m_row);
}

void DctFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  if (!m_context) {
    m_context = JpegCreate();
    if (!m_context) {
      ReportEndOfData();
      return;
    }
  }
  // Input left over from the last chunk goes in front of this one.
  const uint8_t* input = data;
  uint32_t inputSize = data ? size : 0;
  if (m_pending.GetLength() > 0) {
    if (!m_pending.AppendBlock(data, static_cast<int32_t>(inputSize))) {
      ReportEndOfData();
      return;
    }
    input = m_pending.GetBuffer();
    inputSize = static_cast<uint32_t>(m_pending.GetLength());
  }
  JpegSetInput(m_context, input, inputSize);
  const bool more = Decode(out);
  if (!more) {
    ReportEndOfData();
    m_pending.AttachData(nullptr, 0);
    return;
  }
  uint32_t unread = JpegGetAvailIn(m_context);
  if (unread > inputSize) unread = inputSize;
  if (input == m_pending.GetBuffer() && input) {
    m_pending.Delete(0, static_cast<int32_t>(inputSize - unread));
  } else if (!m_pending.CopyData(input + (inputSize - unread), static_cast<int32_t>(unread))) {
    ReportEndOfData();
    return;
  }
  if (m_pending.GetLength() > kDctMaxPending) {
    ReportEndOfData();
    m_pending.AttachData(nullptr, 0);
  }
}

bool DctFilter::Decode(BinaryBuffer& out) {
  if (!m_headerRead) {
    const int result = JpegReadHeader(m_context);
    if (result == JpegError) return false;
    if (result == JpegSuspended) return true;
    JpegGetInfo(m_context, &m_width, &m_height, &m_components);
    if (m_width <= 0 || m_height <= 0 || m_components <= 0) return false;
    const uint64_t rowSize = static_cast<uint64_t>(m_width) * static_cast<uint64_t>(m_components);
    if (rowSize > kDctMaxRowSize) return false;
    m_rowSize = static_cast<uint32_t>(rowSize);
    m_row = static_cast<uint8_t*>(MemAlloc(m_rowSize + 4));
    if (!m_row) return false;
    m_headerRead = true;
  }
  while (m_rowsDelivered < m_height) {
    // No row: it needs more input, unless the JPEG failed.
    if (!JpegReadScanline(m_context, m_row)) return !JpegHasFailed(m_context);
    ++m_rowsDelivered;
    if (!Emit(out, m_row, m_rowSize)) return false;
  }
  return false;
}

// ---------------------------------------------------------------------------
// CCITT fax

FaxFilter* FaxFilter::Create(const FaxParams& params) {
  OwnedNew<FaxFilter> filter(New<FaxFilter>(params));
  if (!filter.Get()) return nullptr;
  FaxFilter* f = filter.Get();
  f->m_line = static_cast<uint8_t*>(MemAlloc(f->m_rowBytes));
  f->m_refLine = static_cast<uint8_t*>(MemAlloc(f->m_rowBytes));
  if (!f->m_line || !f->m_refLine) return nullptr;
  std::memset(f->m_line, 0xFF, f->m_rowBytes);
  std::memset(f->m_refLine, 0xFF, f->m_rowBytes);
  return filter.Release();
}

FaxFilter::FaxFilter(const FaxParams& params) : m_params(params) {
  FaxClampParams(&m_params);
  m_rowBytes = (static_cast<uint32_t>(m_params.columns) + 7) / 8;
}

FaxFilter::~FaxFilter() {
  MemFree(m_line);
  MemFree(m_refLine);
}

void FaxFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  if (!data) size = 0;
  if (!m_pending.AppendBlock(data, static_cast<int32_t>(size))) {
    ReportEndOfData();
    return;
  }
  DecodeRows(out, false);
}

void FaxFilter::v_FilterFinish(BinaryBuffer& out) {
  DecodeRows(out, true);
  m_pending.AttachData(nullptr, 0);
}

FaxFilter::RowResult FaxFilter::DecodeRow(FaxInput* in, bool finishing) {
  // No 1 bit left: nothing more to decode until more input comes.
  if (!FaxSkipEOL(in)) return kRowNeedsInput;
  if (!FaxDecodeLine(in, m_params.k, m_line, m_refLine, m_params.columns)) {
    // A line that ran into the end of the input may decode with more of it; one
    // that failed before the end fails whatever follows.
    return in->AtEnd() ? kRowNeedsInput : kRowFailed;
  }
  if (m_params.endOfLine && !FaxSkipEOL(in) && !finishing) return kRowNeedsInput;
  // A line that reached the end of the input may have been cut short there.
  if (!finishing && in->AtEnd()) return kRowNeedsInput;
  if (m_params.byteAlign) {
    const uint32_t aligned = (in->pos + 7) & ~7u;
    in->pos = aligned < in->BitLength() ? aligned : in->BitLength();
  }
  return kRowDone;
}

void FaxFilter::DecodeRows(BinaryBuffer& out, bool finishing) {
  uint32_t count = static_cast<uint32_t>(m_pending.GetLength());
  if (count > kFaxMaxDataSize) count = kFaxMaxDataSize;
  const uint8_t* data = m_pending.GetBuffer();
  uint32_t pos = m_bitOffset < count * 8 ? m_bitOffset : count * 8;
  // The most input one row may take (13 bits per pixel covers every run code),
  // with room for fill and end-of-line codes. A row is decoded from at most
  // this much, so that input which never makes a row is not kept for ever,
  // and the answer does not depend on how the input was cut into chunks.
  const uint32_t window = 4 * static_cast<uint32_t>(m_params.columns) + 65536;

  bool ended = false;
  for (;;) {
    if (m_params.rows > 0 && m_rowsDelivered >= m_params.rows) {
      ended = true;
      break;
    }
    const uint32_t startByte = pos >> 3;
    const uint32_t have = count - startByte;
    const bool windowFull = have >= window;
    if (!finishing) {
      // A row is only tried with 256 bits in hand, and after running out of
      // input, again only once the input has grown by half.
      if (count * 8 - pos < 256 || have < m_retryBytes) break;
    }
    FaxInput in(data, windowFull ? startByte + window : count, pos);
    std::memset(m_line, 0xFF, m_rowBytes);
    const RowResult result = DecodeRow(&in, finishing || windowFull);
    if (result != kRowDone) {
      if (result == kRowFailed || finishing || windowFull) {
        ended = true;
      } else {
        const uint64_t retry = static_cast<uint64_t>(have) + have / 2 + 1;
        m_retryBytes = retry > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(retry);
      }
      break;
    }
    pos = in.pos;
    m_retryBytes = 0;
    if (m_params.k != 0) std::memcpy(m_refLine, m_line, m_rowBytes);
    if (m_params.blackIs1) {
      for (uint32_t i = 0; i < m_rowBytes; ++i) m_line[i] = static_cast<uint8_t>(~m_line[i]);
    }
    ++m_rowsDelivered;
    if (!Emit(out, m_line, m_rowBytes)) {
      ended = true;
      break;
    }
  }

  if (ended) {
    ReportEndOfData();
    m_pending.AttachData(nullptr, 0);
    m_bitOffset = 0;
    return;
  }
  // Keep the input from the byte that holds the position on.
  m_pending.Delete(0, static_cast<int32_t>(pos >> 3));
  m_bitOffset = pos & 7;
}

}  // namespace vz
