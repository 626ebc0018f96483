/*
 * Pulls a stream's raw bytes block by block through its filter chain and hands them out in
 * whatever sizes the caller asks for. Create builds the chain and puts decryption at its head.
 * Read first serves what decoded_ still holds, then feeds raw blocks until the request is met, and
 * flushes the chain once when the input or the filters end. rawOffset_ and readPos_ carry the
 * position from one call to the next.
 */
#include "engine/core/codec/filtered_stream.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/codec/filter_decrypt.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/decode_budget.h"
#include "engine/core/objects/pdf_stream.h"

namespace vz {

namespace {

// A drained decoded buffer that grew past this is given back.
constexpr int32_t kDecodedKeep = 4 * static_cast<int32_t>(kFilterBlockSize);

}  // namespace

FilteredStreamReader::FilteredStreamReader(const PdfStream* stream) : stream_(stream) {}

FilteredStreamReader::~FilteredStreamReader() { Delete(chain_); }

FilteredStreamReader* FilteredStreamReader::Create(const PdfStream* stream) {
  if (!stream) return nullptr;
  // The holder frees the half-built reader, and through its destructor chain_, on the early return
  // below.
  OwnedNew<FilteredStreamReader> reader(New<FilteredStreamReader>(stream));
  if (!reader.Get()) return nullptr;
  StreamFilter* decode = BuildFilterChain(stream->GetDict());
  reader.Get()->chain_ = decode;
  // Kept apart from chain_ so that the budget counts what the decode filters produce and not the
  // decrypted bytes. It only points into the chain; chain_ is the pointer that gets deleted.
  reader.Get()->decodeChain_ = decode;
  if (decode) {
    const DecodeBudget* budget = stream->GetDecodeBudget();
    decode->SetChainOutputLimit(budget ? budget->Allowance(stream->GetDecodeCharged())
                                       : kStreamDecodeBudget);
  }
  if (SecurityHandler* handler = stream->GetSecurityHandler()) {
    DecryptFilter* decrypt = New<DecryptFilter>(handler, stream->GetObjNum(), stream->GetGenNum());
    // Without decryption the bytes would be garbage: no reader.
    if (!decrypt) return nullptr;
    decrypt->AppendFilter(reader.Get()->chain_);
    reader.Get()->chain_ = decrypt;
  }
  return reader.Release();
}

uint32_t FilteredStreamReader::ReadBlock(FilteredStreamReader* reader, uint8_t* buffer,
                                         uint32_t size) {
  if (!reader || !buffer || size == 0) return 0;
  return reader->Read(buffer, size);
}

// The pointers are cleared so that the destructor does not delete the chain a second time.
// destroyed_ is needed as well: with chain_ null, Read would otherwise take the raw path and
// deliver undecoded bytes.
void FilteredStreamReader::Destroy(FilteredStreamReader* reader) {
  if (!reader) return;
  Delete(reader->chain_);
  reader->chain_ = nullptr;
  reader->decodeChain_ = nullptr;
  reader->decoded_.AttachData(nullptr, 0);
  reader->readPos_ = 0;
  reader->destroyed_ = true;
}

void FilteredStreamReader::ChargeBudget() {
  DecodeBudget* budget = stream_->GetDecodeBudget();
  if (!budget || !decodeChain_) return;
  // The new charge is stored on the stream first, and the next limit is then worked out from it.
  // Without a budget the limit set in Create stays.
  const uint32_t charged =
      budget->Charge(stream_->GetDecodeCharged(), decodeChain_->GetChainOutputUsed());
  stream_->SetDecodeCharged(charged);
  decodeChain_->SetChainOutputLimit(budget->Allowance(charged));
}

uint32_t FilteredStreamReader::DecodedLeft() const {
  const uint32_t length = static_cast<uint32_t>(decoded_.GetLength());
  return length > readPos_ ? length - readPos_ : 0;
}

// Copies what is there, up to size, and may return less. With 100 bytes decoded, readPos_ at 80
// and a request for 50, it copies 20, empties the buffer and sets readPos_ back to 0.
uint32_t FilteredStreamReader::ServeDecoded(uint8_t* buffer, uint32_t size) {
  uint32_t n = DecodedLeft();
  if (n > size) n = size;
  if (n) std::memcpy(buffer, decoded_.GetBuffer() + readPos_, n);
  readPos_ += n;
  if (readPos_ >= static_cast<uint32_t>(decoded_.GetLength())) {
    // Drained: start the next round with an empty buffer.
    if (decoded_.GetCapacity() > kDecodedKeep) {
      decoded_.AttachData(nullptr, 0);
    } else {
      decoded_.Clear();
    }
    readPos_ = 0;
  }
  return n;
}

uint32_t FilteredStreamReader::Read(uint8_t* buffer, uint32_t size) {
  if (destroyed_) return 0;
  const uint32_t rawSize = stream_->GetRawSize();

  if (!chain_) {
    uint32_t n = rawSize > rawOffset_ ? rawSize - rawOffset_ : 0;
    if (n > size) n = size;
    if (n == 0) return 0;
    if (!stream_->ReadRawData(rawOffset_, buffer, n)) {
      // Moving to the end makes later calls return 0 instead of trying the failed read again.
      rawOffset_ = rawSize;
      return 0;
    }
    rawOffset_ += n;
    return n;
  }

  uint32_t served = ServeDecoded(buffer, size);
  // A short count means decoded_ is now drained, so below it holds only newly decoded bytes. After
  // the flush, finished_ keeps the chain from being finished twice while leftovers are still
  // served.
  if (served == size || finished_) return served;

  // True on the first read and after ServeDecoded gave a large buffer back.
  if (decoded_.GetCapacity() == 0) {
    decoded_.Reserve(static_cast<int32_t>(kFilterBlockSize), static_cast<int32_t>(kFilterBlockSize));
  }
  // Once a filter has seen the end of its data, no further raw bytes can
  // change the result: stop reading and flush the chain.
  while (!chain_->IsChainAtEnd() && rawOffset_ < rawSize) {
    uint32_t n = rawSize - rawOffset_;
    if (n > kFilterBlockSize) n = kFilterBlockSize;
    if (!stream_->ReadRawData(rawOffset_, raw_, n)) {
      // A failed read ends the raw data.
      rawOffset_ = rawSize;
      break;
    }
    rawOffset_ += n;
    chain_->FilterIn(raw_, n, decoded_);
    ChargeBudget();
    if (DecodedLeft() >= size - served) return served + ServeDecoded(buffer + served, size - served);
  }
  chain_->FilterFinish(decoded_);
  ChargeBudget();
  finished_ = true;
  return served + ServeDecoded(buffer + served, size - served);
}

}  // namespace vz
