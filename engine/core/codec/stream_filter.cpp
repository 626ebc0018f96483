/*
 * Pushes chunks of stream data through a linked chain of decoders and builds such chains from a
 * stream's dictionary. FilterIn hands each stage's output to the next through that stage's scratch
 * buffer, and the last stage writes straight to the caller's buffer. FilterFinish then flushes the
 * stages front to back, sending what each one held back through those behind it. The Emit and
 * ReserveOutput helpers count output against a bound that the chain may share, and set eof_ when
 * it is spent. The head owns the rest, so deleting it deletes the chain.
 */
#include "engine/core/codec/stream_filter.h"

#include <climits>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/codec/fax_decoder.h"
#include "engine/core/codec/filter_decoders.h"
#include "engine/core/codec/filter_image.h"
#include "engine/core/codec/filter_names.h"
#include "engine/core/base/owned.h"
#include "engine/core/codec/stream_decoders.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"

namespace vz {

namespace {

// Scratch buffers that grew past this are given back after each push.
constexpr int32_t kScratchKeep = 4 * static_cast<int32_t>(kFilterBlockSize);

// Links filter after the partly built chain (or makes it the chain); the
// holder keeps an unwinding allocation from leaking the chain.
void AppendTo(OwnedNew<StreamFilter>& chain, StreamFilter* filter) {
  if (!chain.Get()) {
    chain.Reset(filter);
  } else {
    chain->AppendFilter(filter);
  }
}

StreamFilter* CreateFlateLzw(bool lzw, const PdfDictionary* params) {
  OwnedNew<StreamFilter> chain;
  if (lzw) {
    const int earlyChange = params ? params->GetInteger("EarlyChange", 1) : 1;
    chain.Reset(New<LzwFilter>(earlyChange != 0 ? 1 : 0));
  } else {
    chain.Reset(New<FlateFilter>());
  }
  if (!chain.Get()) return nullptr;
  const int predictor = params ? params->GetInteger("Predictor", 1) : 1;
  // Without params the predictor is 1, so a value above 1 implies that params is not null and can
  // be dereferenced below.
  if (predictor > 1) {
    // Geometry that gives no usable row leaves the bytes as they are, as the
    // whole-buffer decoders do.
    PredictorFilter* rows =
        PredictorFilter::Create(predictor, params->GetInteger("Colors", 1),
                                params->GetInteger("BitsPerComponent", 8),
                                params->GetInteger("Columns", 1));
    if (rows) AppendTo(chain, rows);
  }
  return chain.Release();
}

}  // namespace

// ---------------------------------------------------------------------------
// StreamFilter

StreamFilter::StreamFilter() = default;

StreamFilter::~StreamFilter() {
  // Iteratively, so that a long chain cannot exhaust the stack.
  StreamFilter* next = next_;
  next_ = nullptr;
  while (next) {
    StreamFilter* after = next->next_;
    // Unlinked first, so that the destructor run by Delete finds no successor and the deletions do
    // not nest.
    next->next_ = nullptr;
    Delete(next);
    next = after;
  }
}

void StreamFilter::AppendFilter(StreamFilter* filter) {
  if (!filter || filter == this) return;
  StreamFilter* last = this;
  while (last->next_) last = last->next_;
  last->next_ = filter;
}

// Points each filter from here on at this filter's ownBound_, which outlives them because this
// filter deletes them. The used count is not reset, so a later call moves the limit but keeps what
// was already counted here. With a limit of 1000, a first stage that has produced 600 bytes leaves
// 400 for the second.
void StreamFilter::SetChainOutputLimit(uint32_t limit) {
  ownBound_.limit = limit;
  for (StreamFilter* filter = this; filter; filter = filter->next_) filter->bound_ = &ownBound_;
}

bool StreamFilter::IsChainAtEnd() const {
  for (const StreamFilter* filter = this; filter; filter = filter->next_) {
    if (filter->eof_) return true;
  }
  return false;
}

BinaryBuffer& StreamFilter::Scratch() {
  // The first use, or the first after ReleaseScratch dropped the block, reserves 20480 bytes with
  // a grow step of 20480, which ExpandBuf turns into a capacity of 40960.
  if (scratch_.GetCapacity() == 0) {
    scratch_.Reserve(static_cast<int32_t>(kFilterBlockSize), static_cast<int32_t>(kFilterBlockSize));
  }
  scratch_.Clear();
  return scratch_;
}

void StreamFilter::ReleaseScratch() {
  if (scratch_.GetCapacity() > kScratchKeep) {
    scratch_.AttachData(nullptr, 0);
  } else {
    scratch_.Clear();
  }
}

void StreamFilter::FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  if (!data) size = 0;
  StreamFilter* feeder = nullptr;  // the filter whose scratch holds data
  // A stage already at its end stops the walk, and the input meant for it is dropped. A stage that
  // ends during this very push still has its output passed on, because eof_ is tested only on
  // entry to a stage.
  for (StreamFilter* filter = this; filter && !filter->eof_; filter = filter->next_) {
    filter->started_ = true;
    if (!filter->next_) {
      filter->v_FilterIn(data, size, out);
      break;
    }
    BinaryBuffer& scratch = filter->Scratch();
    filter->v_FilterIn(data, size, scratch);
    // The feeder's scratch can be released only now: data pointed into it while this filter was
    // decoding.
    if (feeder) feeder->ReleaseScratch();
    feeder = filter;
    data = scratch.GetBuffer();
    size = static_cast<uint32_t>(scratch.GetLength());
  }
  if (feeder) feeder->ReleaseScratch();
}

// Goes front to back because flushing one stage can give the next its last, or even its first,
// input. That input sets started_ on the next stage before the loop reaches it, so it is then
// flushed too. A stage that ended its own data earlier is still flushed.
void StreamFilter::FilterFinish(BinaryBuffer& out) {
  for (StreamFilter* filter = this; filter; filter = filter->next_) {
    // A filter that never received input has nothing to flush (an empty
    // encrypted stream never opened its decryption context).
    if (filter->started_) {
      if (!filter->next_) {
        filter->v_FilterFinish(out);
      } else {
        BinaryBuffer& scratch = filter->Scratch();
        filter->v_FilterFinish(scratch);
        if (scratch.GetLength() > 0) {
          filter->next_->FilterIn(scratch.GetBuffer(), static_cast<uint32_t>(scratch.GetLength()),
                                   out);
        }
        filter->ReleaseScratch();
      }
    }
    // Set after the flush, so that this stage accepts no more input while the stages behind it
    // stay open for what it passed on.
    filter->eof_ = true;
  }
}

uint8_t* StreamFilter::ReserveOutput(BinaryBuffer& out, uint32_t size) {
  if (size > bound_->Left()) {
    ReportEndOfData();
    return nullptr;
  }
  const int64_t length = out.GetLength();
  if (out.GetCapacity() - length < static_cast<int64_t>(size)) {
    // Grow by half again at least, so that a large push is not copied over and
    // over in fixed steps.
    int64_t extra = size;
    // With 100000 bytes held and 20480 wanted, this asks for 50000. The larger request is
    // optional: if it fails, the exact size is tried before the data is declared ended.
    if (length / 2 > extra && length + length / 2 <= INT32_MAX) extra = length / 2;
    if (!out.ExpandBuf(static_cast<int32_t>(extra)) &&
        (extra == size || !out.ExpandBuf(static_cast<int32_t>(size)))) {
      ReportEndOfData();
      return nullptr;
    }
  }
  uint8_t* buffer = out.GetBuffer();
  if (!buffer) {
    ReportEndOfData();
    return nullptr;
  }
  return buffer + length;
}

// Requires a preceding ReserveOutput for at least size bytes, which guarantees the capacity that
// SetLength checks and the room left in the bound.
void StreamFilter::CommitOutput(BinaryBuffer& out, uint32_t size) {
  out.SetLength(out.GetLength() + static_cast<int32_t>(size));
  bound_->used += size;
}

uint8_t* StreamFilter::ReserveWhatFits(BinaryBuffer& out, uint32_t size, uint32_t& fits) {
  // With a limit of 1000 and 990 used, a request for 25 bytes gives fits 10. The caller writes
  // those 10, and CommitWhatFits counts them, ends the data and returns false because 10 is not
  // 25.
  fits = size < bound_->Left() ? size : bound_->Left();
  uint8_t* dest = fits ? ReserveOutput(out, fits) : nullptr;
  if (!dest) fits = 0;
  return dest;
}

bool StreamFilter::CommitWhatFits(BinaryBuffer& out, uint32_t fits, uint32_t size) {
  if (fits) CommitOutput(out, fits);
  if (fits == size) return true;
  ReportEndOfData();
  return false;
}

bool StreamFilter::Emit(BinaryBuffer& out, const void* data, uint32_t size) {
  if (size == 0) return true;
  uint32_t fits = 0;
  // Reserving may move out's storage, so data must not point into out.
  uint8_t* dest = ReserveWhatFits(out, size, fits);
  if (fits) std::memcpy(dest, data, fits);
  return CommitWhatFits(out, fits, size);
}

bool StreamFilter::EmitByte(BinaryBuffer& out, uint8_t byte) { return Emit(out, &byte, 1); }

bool StreamFilter::EmitRepeat(BinaryBuffer& out, uint8_t byte, uint32_t count) {
  if (count == 0) return true;
  uint32_t fits = 0;
  uint8_t* dest = ReserveWhatFits(out, count, fits);
  if (fits) std::memset(dest, byte, fits);
  return CommitWhatFits(out, fits, count);
}

// ---------------------------------------------------------------------------
// Building chains

StreamFilter* CreateFilter(ByteStringView name, const PdfDictionary* params, int width,
                           int height) {
  switch (LookUpFilter(name)) {
    case FilterId::Ascii85:
      return New<Ascii85Filter>();
    case FilterId::AsciiHex:
      return New<AsciiHexFilter>();
    case FilterId::CcittFax:
      return FaxFilter::Create(FaxReadParams(params, width, height));
    case FilterId::Dct:
      return New<DctFilter>();
    case FilterId::Flate:
      return CreateFlateLzw(false, params);
    case FilterId::Lzw:
      return CreateFlateLzw(true, params);
    case FilterId::RunLength:
      return New<RunLengthFilter>();
    default:
      return nullptr;
  }
}

StreamFilter* BuildFilterChain(const PdfDictionary* dict) {
  if (!dict) return nullptr;
  const PdfObject* filter = dict->GetElementValue("Filter");
  if (!filter) return nullptr;
  const int width = dict->GetInteger("Width");
  const int height = dict->GetInteger("Height");

  const PdfArray* names = filter->AsArray();
  // A single filter takes DecodeParms as one dictionary, while an array of filters takes it as an
  // array matched by index.
  if (!names) {
    const ByteString name = filter->GetString();
    return CreateFilter(name.AsView(), dict->GetDict("DecodeParms"), width, height);
  }

  const PdfArray* paramList = dict->GetArray("DecodeParms");
  OwnedNew<StreamFilter> chain;
  const int32_t count = names->GetCount();
  for (int32_t i = 0; i < count && i < kMaxFilterChainLength; ++i) {
    const ByteString name = names->GetString(i);
    const PdfDictionary* params = paramList ? paramList->GetDict(i) : nullptr;
    StreamFilter* next = CreateFilter(name.AsView(), params, width, height);
    // An unknown name ends the chain even if known ones follow: of three names with the second
    // unknown, only the first gets a filter. If the first is unknown, the result is null.
    if (!next) break;
    AppendTo(chain, next);
  }
  return chain.Release();
}

}  // namespace vz
