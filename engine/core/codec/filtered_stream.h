#ifndef VZ_ENGINE_CORE_CODEC_FILTERED_STREAM_H
#define VZ_ENGINE_CORE_CODEC_FILTERED_STREAM_H

// Reads a stream's decoded bytes in pieces: raw bytes are pulled through the
// stream's filter chain (decryption first when the stream has a security
// handler) in blocks of kFilterBlockSize, so a long stream is decoded with a
// bounded working set. Without a chain the raw bytes are delivered as they are.
//
// The decode filters together produce at most what the stream's document
// decoding budget allows (kStreamDecodeBudget without one), as the
// whole-buffer decoders do; the stream is charged as it is read, so that a
// bound reached ends the stream's data there and the document goes on.
//
// A reader is made per stream read, used by one caller and destroyed by it.

#include <cstdint>

#include "engine/core/codec/stream_filter.h"
#include "engine/core/container/binary_buffer.h"

namespace vz {

class PdfStream;

class FilteredStreamReader {
 public:
  // A new reader (delete it with Delete, after Destroy or without it), or null
  // for a null stream or when memory runs out. Nothing is read yet. The stream
  // is borrowed and must outlive the reader.
  static FilteredStreamReader* Create(const PdfStream* stream);
  // Up to size decoded bytes into buffer; 0 once the data has ended.
  static uint32_t ReadBlock(FilteredStreamReader* reader, uint8_t* buffer, uint32_t size);
  // Deletes the chain and the decoded bytes; the record itself stays for the
  // caller to free, and reads nothing more.
  static void Destroy(FilteredStreamReader* reader);

  explicit FilteredStreamReader(const PdfStream* stream);
  ~FilteredStreamReader();
  FilteredStreamReader(const FilteredStreamReader&) = delete;
  FilteredStreamReader& operator=(const FilteredStreamReader&) = delete;

  // The chain (null: raw reading), for inspection.
  const StreamFilter* GetChain() const { return chain_; }

 private:
  uint32_t Read(uint8_t* buffer, uint32_t size);
  uint32_t ServeDecoded(uint8_t* buffer, uint32_t size);
  uint32_t DecodedLeft() const;
  // Charges the stream for what the decode filters produced, and moves their
  // bound to what the budget now allows.
  void ChargeBudget();

  const PdfStream* stream_;
  StreamFilter* chain_ = nullptr;
  StreamFilter* decodeChain_ = nullptr;  // within chain_, after decryption
  BinaryBuffer decoded_;
  uint32_t readPos_ = 0;
  uint32_t rawOffset_ = 0;
  bool finished_ = false;
  bool destroyed_ = false;
  uint8_t raw_[kFilterBlockSize];
};

}  // namespace vz

#endif
