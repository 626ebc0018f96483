/*
 * Turns a stream object into usable bytes in up to three stages: read from the file, decrypt,
 * decode. Between the stages the current bytes sit in rawBuffer_ or in the stream's own memory; at
 * the end data_ either owns its block or borrows from the stream, and owned_ tells which. Each
 * load starts from a reset state, and a failed read, decryption or decoding resets again, so no
 * half-finished bytes stay visible.
 */
#include "engine/core/objects/stream_access.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/container/binary_buffer.h"
#include "engine/core/objects/decode_budget.h"
#include "engine/core/objects/file_access.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_services.h"

namespace vz {

StreamAccess::~StreamAccess() { Reset(); }

void StreamAccess::Reset() {
  if (owned_) MemFree(data_);
  data_ = nullptr;
  size_ = 0;
  owned_ = false;
  MemFree(rawBuffer_);
  rawBuffer_ = nullptr;
  imageFilter_.Empty();
  imageParams_ = nullptr;
  stream_ = nullptr;
}

// The raw buffer is taken over; any other bytes are borrowed.
void StreamAccess::KeepBytes(const uint8_t* bytes) {
  // With both pointers null this branch leaves data_ null and not owned. Clearing rawBuffer_ keeps
  // Reset from freeing one block twice.
  if (bytes == rawBuffer_) {
    data_ = rawBuffer_;
    rawBuffer_ = nullptr;
    owned_ = data_ != nullptr;
  } else {
    data_ = const_cast<uint8_t*>(bytes);
  }
}

bool StreamAccess::LoadAllData(const PdfObject* object, bool raw, uint32_t expectedSize,
                               bool imageMode) {
  Reset();
  const PdfStream* stream = object ? object->AsStream() : nullptr;
  if (!stream) return false;
  stream_ = stream;
  const PdfDictionary* dict = stream->GetDict();
  const bool hasFilter = dict && dict->KeyExist("Filter");

  // No decryption is needed on this path: the memory constructor and SetMemoryData both leave the
  // stream without a handler.
  if (stream->IsMemoryBased() && (!hasFilter || raw)) {
    data_ = const_cast<uint8_t*>(stream->GetData());
    size_ = data_ ? stream->GetRawSize() : 0;
    return true;
  }

  const uint8_t* current = nullptr;
  uint32_t currentSize = 0;
  if (stream->IsMemoryBased()) {
    current = stream->GetData();
    currentSize = current ? stream->GetRawSize() : 0;
  } else {
    // The size was clamped when the stream was read; clamp again for streams
    // made by other code, so that nothing larger than the file is allocated.
    uint32_t size = stream->GetRawSize();
    const uint32_t fileSize = stream->GetFileAccess()->GetSize();
    const uint32_t offset = stream->GetFileOffset();
    if (offset > fileSize) return false;
    // In a 1000-byte file, a stream at 900 claiming 500 bytes is cut to 100.
    if (size > fileSize - offset) size = fileSize - offset;
    if (size) {
      rawBuffer_ = static_cast<uint8_t*>(MemAlloc(size));
      if (!rawBuffer_ || !stream->ReadRawData(0, rawBuffer_, size)) {
        Reset();
        return false;
      }
    }
    current = rawBuffer_;
    currentSize = size;
  }

  if (stream->GetSecurityHandler() && currentSize) {
    BinaryBuffer plain;
    if (!objects_internal::DecryptData(stream->GetSecurityHandler(), stream->GetObjNum(),
                                       stream->GetGenNum(), current, currentSize, plain)) {
      Reset();
      return false;
    }
    const uint32_t plainSize = static_cast<uint32_t>(plain.GetSize());
    uint8_t* plainData = plainSize ? plain.GetBuffer() : nullptr;
    // Detached so that plain does not free the block with itself; the encrypted bytes go only now,
    // after decryption has read them.
    if (plainData) plain.DetachBuffer();
    MemFree(rawBuffer_);
    rawBuffer_ = plainData;
    current = rawBuffer_;
    currentSize = plainData ? plainSize : 0;
  }

  if (!hasFilter || raw) {
    KeepBytes(current);
    size_ = data_ ? currentSize : 0;
    return true;
  }

  uint8_t* decoded = nullptr;
  uint32_t decodedSize = 0;
  ByteString filter;
  PdfDictionary* params = nullptr;
  DecodeBudget* budget = stream->GetDecodeBudget();
  const uint32_t limit =
      budget ? budget->Allowance(stream->GetDecodeCharged()) : kStreamDecodeBudget;
  uint32_t used = 0;
  if (!objects_internal::DecodeStreamData(current, currentSize, dict, expectedSize, imageMode,
                                          limit, decoded, decodedSize, used, filter, params)) {
    Reset();
    return false;
  }
  // The new total goes back into the stream, so that the next load passes it to Allowance and
  // Charge again.
  if (budget) stream->SetDecodeCharged(budget->Charge(stream->GetDecodeCharged(), used));
  // The decoder may hand back its input; freeing rawBuffer_ then would leave data_ dangling.
  if (decoded == current) {
    KeepBytes(current);
  } else {
    data_ = decoded;
    owned_ = decoded != nullptr;
    MemFree(rawBuffer_);
    rawBuffer_ = nullptr;
  }
  size_ = data_ ? decodedSize : 0;
  imageFilter_ = filter;
  imageParams_ = params;
  return true;
}

uint8_t* StreamAccess::DetachData() {
  if (!data_ || !size_) return nullptr;
  // Owned bytes can be handed out once, after which no data is left here; borrowed bytes stay
  // loaded and each call makes a new copy.
  if (owned_) {
    uint8_t* data = data_;
    data_ = nullptr;
    size_ = 0;
    owned_ = false;
    return data;
  }
  uint8_t* copy = static_cast<uint8_t*>(MemAlloc(size_));
  if (copy) std::memcpy(copy, data_, size_);
  return copy;
}

}  // namespace vz
