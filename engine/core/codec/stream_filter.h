#ifndef VZ_ENGINE_CORE_CODEC_STREAM_FILTER_H
#define VZ_ENGINE_CORE_CODEC_STREAM_FILTER_H

// Push-model stream decoding: each filter takes its input in chunks of any
// size, appends what it can decode to an output buffer and keeps whatever it
// needs between chunks. Filters are linked into a chain (decryption first, then
// the decode filters in the order of the stream's Filter entry); the chain
// owns its filters and is deleted as a whole through its first one.
//
// A chain is pushed until its data ends, finished once (every filter that
// received input gets its finish step) and deleted.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/codec/stream_decoders.h"
#include "engine/core/container/binary_buffer.h"

namespace vz {

class PdfDictionary;

// Raw data is read, and decoded buffers grow, in blocks of this size.
constexpr uint32_t kFilterBlockSize = 20480;

// Filters beyond this many in one chain are treated like an unknown filter:
// the chain stops before them.
constexpr int kMaxFilterChainLength = 32;

class StreamFilter {
 public:
  // Deletes the rest of the chain as well.
  virtual ~StreamFilter();
  StreamFilter(const StreamFilter&) = delete;
  StreamFilter& operator=(const StreamFilter&) = delete;

  // Links filter (and whatever follows it) after the last filter of the chain.
  void AppendFilter(StreamFilter* filter);
  // Pushes one chunk through the chain; the last filter's output goes to out.
  void FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out);
  // Flushes the chain at the end of the input; afterwards every filter is at
  // its end.
  void FilterFinish(BinaryBuffer& out);
  // A filter calls this on itself when its data ends; later input is ignored.
  void ReportEndOfData() { eof_ = true; }

  bool IsEof() const { return eof_; }
  StreamFilter* GetNext() const { return next_; }
  // True when some filter from here on has reached its end, so that no further
  // input can change what the chain delivers before it is finished.
  bool IsChainAtEnd() const;

  // From now on the filters from here to the end of the chain share one
  // output bound: together (every stage counted) they produce at most limit
  // bytes over their life, and the stage that reaches it ends its data there.
  // Call it on a complete chain before pushing; calling it again moves the
  // bound (as a document's decoding budget is spent by other streams). Alone,
  // each filter is bounded by kMaxDecodedSize.
  void SetChainOutputLimit(uint32_t limit);
  // What the filters sharing this filter's bound have produced so far.
  uint32_t GetChainOutputUsed() const { return bound_->used; }

 protected:
  StreamFilter();

  // Decodes one chunk and appends the result.
  virtual void v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) = 0;
  // Flushes what is held back at the end of the input.
  virtual void v_FilterFinish(BinaryBuffer& out) = 0;

  // Output within the filter's bound (kMaxDecodedSize bytes over its whole
  // life, or the chain's shared bound, so that a small hostile stream cannot
  // claim unbounded memory). Each returns false, and reports the end of the
  // data, once the bound is spent or out cannot grow; the caller then stops
  // decoding. Emit and EmitRepeat first give what still fits.
  bool Emit(BinaryBuffer& out, const void* data, uint32_t size);
  bool EmitByte(BinaryBuffer& out, uint8_t byte);
  bool EmitRepeat(BinaryBuffer& out, uint8_t byte, uint32_t count);
  // Room for size bytes at the end of out (not yet counted in its length), or
  // null as above. Follow it with CommitOutput(out, size).
  uint8_t* ReserveOutput(BinaryBuffer& out, uint32_t size);
  void CommitOutput(BinaryBuffer& out, uint32_t size);

 private:
  // Room for as much of size bytes as the bound leaves (fits of them), or
  // null (fits 0) when none fit or out cannot grow.
  uint8_t* ReserveWhatFits(BinaryBuffer& out, uint32_t size, uint32_t& fits);
  // Commits the fits bytes written there; false, with the end of the data
  // reported, when they are fewer than the size asked for.
  bool CommitWhatFits(BinaryBuffer& out, uint32_t fits, uint32_t size);
  // This filter's output when another filter follows it.
  BinaryBuffer& Scratch();
  void ReleaseScratch();

  struct OutputBound {
    uint32_t limit = kMaxDecodedSize;
    uint32_t used = 0;
    uint32_t Left() const { return used < limit ? limit - used : 0; }
  };

  bool eof_ = false;
  bool started_ = false;
  StreamFilter* next_ = nullptr;
  OutputBound ownBound_;
  OutputBound* bound_ = &ownBound_;  // this filter's own, or the chain's
  BinaryBuffer scratch_;
};

// A new filter for the name (looked up in filter_names.h: the standard names
// and abbreviations, exactly), with a
// predictor filter appended after Flate and LZW when the parameters ask for
// one; null for a name no filter answers to. width and height are the image's
// (0 for content streams); the fax filter falls back on them.
StreamFilter* CreateFilter(ByteStringView name, const PdfDictionary* params, int width,
                           int height);

// The decode chain of a stream dictionary, or null when it names no filter
// (or only filters that CreateFilter does not know, which then leave the data
// raw from that filter on).
StreamFilter* BuildFilterChain(const PdfDictionary* dict);

}  // namespace vz

#endif
