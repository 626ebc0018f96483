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
  JpegDestroy(context_);
  MemFree(row_);
}

void DctFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  if (!context_) {
    context_ = JpegCreate();
    if (!context_) {
      ReportEndOfData();
      return;
    }
  }
  // Input left over from the last chunk goes in front of this one.
  const uint8_t* input = data;
  uint32_t inputSize = data ? size : 0;
  if (pending_.GetLength() > 0) {
    if (!pending_.AppendBlock(data, static_cast<int32_t>(inputSize))) {
      ReportEndOfData();
      return;
    }
    input = pending_.GetBuffer();
    inputSize = static_cast<uint32_t>(pending_.GetLength());
  }
  JpegSetInput(context_, input, inputSize);
  const bool more = Decode(out);
  if (!more) {
    ReportEndOfData();
    pending_.AttachData(nullptr, 0);
    return;
  }
  uint32_t unread = JpegGetAvailIn(context_);
  if (unread > inputSize) unread = inputSize;
  if (input == pending_.GetBuffer() && input) {
    pending_.Delete(0, static_cast<int32_t>(inputSize - unread));
  } else if (!pending_.CopyData(input + (inputSize - unread), static_cast<int32_t>(unread))) {
    ReportEndOfData();
    return;
  }
  if (pending_.GetLength() > kDctMaxPending) {
    ReportEndOfData();
    pending_.AttachData(nullptr, 0);
  }
}

bool DctFilter::Decode(BinaryBuffer& out) {
  if (!headerRead_) {
    const int result = JpegReadHeader(context_);
    if (result == JpegError) return false;
    if (result == JpegSuspended) return true;
    JpegGetInfo(context_, &width_, &height_, &components_);
    if (width_ <= 0 || height_ <= 0 || components_ <= 0) return false;
    const uint64_t rowSize = static_cast<uint64_t>(width_) * static_cast<uint64_t>(components_);
    if (rowSize > kDctMaxRowSize) return false;
    rowSize_ = static_cast<uint32_t>(rowSize);
    row_ = static_cast<uint8_t*>(MemAlloc(rowSize_ + 4));
    if (!row_) return false;
    headerRead_ = true;
  }
  while (rowsDelivered_ < height_) {
    // No row: it needs more input, unless the JPEG failed.
    if (!JpegReadScanline(context_, row_)) return !JpegHasFailed(context_);
    ++rowsDelivered_;
    if (!Emit(out, row_, rowSize_)) return false;
  }
  return false;
}

// ---------------------------------------------------------------------------
// CCITT fax

FaxFilter* FaxFilter::Create(const FaxParams& params) {
  OwnedNew<FaxFilter> filter(New<FaxFilter>(params));
  if (!filter.Get()) return nullptr;
  FaxFilter* f = filter.Get();
  f->line_ = static_cast<uint8_t*>(MemAlloc(f->rowBytes_));
  f->refLine_ = static_cast<uint8_t*>(MemAlloc(f->rowBytes_));
  if (!f->line_ || !f->refLine_) return nullptr;
  std::memset(f->line_, 0xFF, f->rowBytes_);
  std::memset(f->refLine_, 0xFF, f->rowBytes_);
  return filter.Release();
}

FaxFilter::FaxFilter(const FaxParams& params) : params_(params) {
  FaxClampParams(&params_);
  rowBytes_ = (static_cast<uint32_t>(params_.columns) + 7) / 8;
}

FaxFilter::~FaxFilter() {
  MemFree(line_);
  MemFree(refLine_);
}

void FaxFilter::v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  if (!data) size = 0;
  if (!pending_.AppendBlock(data, static_cast<int32_t>(size))) {
    ReportEndOfData();
    return;
  }
  DecodeRows(out, false);
}

void FaxFilter::v_FilterFinish(BinaryBuffer& out) {
  DecodeRows(out, true);
  pending_.AttachData(nullptr, 0);
}

FaxFilter::RowResult FaxFilter::DecodeRow(FaxInput* in, bool finishing) {
  // No 1 bit left: nothing more to decode until more input comes.
  if (!FaxSkipEOL(in)) return kRowNeedsInput;
  if (!FaxDecodeLine(in, params_.k, line_, refLine_, params_.columns)) {
    // A line that ran into the end of the input may decode with more of it; one
    // that failed before the end fails whatever follows.
    return in->AtEnd() ? kRowNeedsInput : kRowFailed;
  }
  if (params_.endOfLine && !FaxSkipEOL(in) && !finishing) return kRowNeedsInput;
  // A line that reached the end of the input may have been cut short there.
  if (!finishing && in->AtEnd()) return kRowNeedsInput;
  if (params_.byteAlign) {
    const uint32_t aligned = (in->pos + 7) & ~7u;
    in->pos = aligned < in->BitLength() ? aligned : in->BitLength();
  }
  return kRowDone;
}

void FaxFilter::DecodeRows(BinaryBuffer& out, bool finishing) {
  uint32_t count = static_cast<uint32_t>(pending_.GetLength());
  if (count > kFaxMaxDataSize) count = kFaxMaxDataSize;
  const uint8_t* data = pending_.GetBuffer();
  uint32_t pos = bitOffset_ < count * 8 ? bitOffset_ : count * 8;
  // The most input one row may take (13 bits per pixel covers every run code),
  // with room for fill and end-of-line codes. A row is decoded from at most
  // this much, so that input which never makes a row is not kept for ever,
  // and the answer does not depend on how the input was cut into chunks.
  const uint32_t window = 4 * static_cast<uint32_t>(params_.columns) + 65536;

  bool ended = false;
  for (;;) {
    if (params_.rows > 0 && rowsDelivered_ >= params_.rows) {
      ended = true;
      break;
    }
    const uint32_t startByte = pos >> 3;
    const uint32_t have = count - startByte;
    const bool windowFull = have >= window;
    if (!finishing) {
      // A row is only tried with 256 bits in hand, and after running out of
      // input, again only once the input has grown by half.
      if (count * 8 - pos < 256 || have < retryBytes_) break;
    }
    FaxInput in(data, windowFull ? startByte + window : count, pos);
    std::memset(line_, 0xFF, rowBytes_);
    const RowResult result = DecodeRow(&in, finishing || windowFull);
    if (result != kRowDone) {
      if (result == kRowFailed || finishing || windowFull) {
        ended = true;
      } else {
        const uint64_t retry = static_cast<uint64_t>(have) + have / 2 + 1;
        retryBytes_ = retry > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(retry);
      }
      break;
    }
    pos = in.pos;
    retryBytes_ = 0;
    if (params_.k != 0) std::memcpy(refLine_, line_, rowBytes_);
    if (params_.blackIs1) {
      for (uint32_t i = 0; i < rowBytes_; ++i) line_[i] = static_cast<uint8_t>(~line_[i]);
    }
    ++rowsDelivered_;
    if (!Emit(out, line_, rowBytes_)) {
      ended = true;
      break;
    }
  }

  if (ended) {
    ReportEndOfData();
    pending_.AttachData(nullptr, 0);
    bitOffset_ = 0;
    return;
  }
  // Keep the input from the byte that holds the position on.
  pending_.Delete(0, static_cast<int32_t>(pos >> 3));
  bitOffset_ = pos & 7;
}

}  // namespace vz
