#include "engine/core/codec/filtered_stream.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/codec/filter_decrypt.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_stream.h"

namespace vz {

namespace {

// A drained decoded buffer that grew past this is given back.
constexpr int32_t kDecodedKeep = 4 * static_cast<int32_t>(kFilterBlockSize);

}  // namespace

FilteredStreamVizezo::FilteredStreamVizezo(const PdfStream* stream) : m_stream(stream) {}

FilteredStreamVizezo::~FilteredStreamVizezo() { Delete(m_chain); }

FilteredStreamVizezo* FilteredStreamVizezo::Create(const PdfStream* stream) {
  if (!stream) return nullptr;
  OwnedNew<FilteredStreamVizezo> reader(New<FilteredStreamVizezo>(stream));
  if (!reader.Get()) return nullptr;
  reader.Get()->m_chain = BuildFilterChain(stream->GetDict());
  if (SecurityHandler* handler = stream->GetSecurityHandler()) {
    DecryptFilter* decrypt = New<DecryptFilter>(handler, stream->GetObjNum(), stream->GetGenNum());
    // Without decryption the bytes would be garbage: no reader.
    if (!decrypt) return nullptr;
    decrypt->AppendFilter(reader.Get()->m_chain);
    reader.Get()->m_chain = decrypt;
  }
  return reader.Release();
}

uint32_t FilteredStreamVizezo::ReadBlock(FilteredStreamVizezo* reader, uint8_t* buffer,
                                         uint32_t size) {
  if (!reader || !buffer || size == 0) return 0;
  return reader->Read(buffer, size);
}

void FilteredStreamVizezo::Destroy(FilteredStreamVizezo* reader) {
  if (!reader) return;
  Delete(reader->m_chain);
  reader->m_chain = nullptr;
  reader->m_decoded.AttachData(nullptr, 0);
  reader->m_readPos = 0;
  reader->m_destroyed = true;
}

uint32_t FilteredStreamVizezo::DecodedLeft() const {
  const uint32_t length = static_cast<uint32_t>(m_decoded.GetLength());
  return length > m_readPos ? length - m_readPos : 0;
}

uint32_t FilteredStreamVizezo::ServeDecoded(uint8_t* buffer, uint32_t size) {
  uint32_t n = DecodedLeft();
  if (n > size) n = size;
  if (n) std::memcpy(buffer, m_decoded.GetBuffer() + m_readPos, n);
  m_readPos += n;
  if (m_readPos >= static_cast<uint32_t>(m_decoded.GetLength())) {
    // Drained: start the next round with an empty buffer.
    if (m_decoded.GetCapacity() > kDecodedKeep) {
      m_decoded.AttachData(nullptr, 0);
    } else {
      m_decoded.Clear();
    }
    m_readPos = 0;
  }
  return n;
}

uint32_t FilteredStreamVizezo::Read(uint8_t* buffer, uint32_t size) {
  if (m_destroyed) return 0;
  const uint32_t rawSize = m_stream->GetRawSize();

  if (!m_chain) {
    uint32_t n = rawSize > m_rawOffset ? rawSize - m_rawOffset : 0;
    if (n > size) n = size;
    if (n == 0) return 0;
    if (!m_stream->ReadRawData(m_rawOffset, buffer, n)) {
      m_rawOffset = rawSize;
      return 0;
    }
    m_rawOffset += n;
    return n;
  }

  uint32_t served = ServeDecoded(buffer, size);
  if (served == size || m_finished) return served;

  if (m_decoded.GetCapacity() == 0) {
    m_decoded.Reserve(static_cast<int32_t>(kFilterBlockSize), static_cast<int32_t>(kFilterBlockSize));
  }
  // Once a filter has seen the end of its data, no further raw bytes can
  // change the result: stop reading and flush the chain.
  while (!m_chain->IsChainAtEnd() && m_rawOffset < rawSize) {
    uint32_t n = rawSize - m_rawOffset;
    if (n > kFilterBlockSize) n = kFilterBlockSize;
    if (!m_stream->ReadRawData(m_rawOffset, m_raw, n)) {
      // A failed read ends the raw data.
      m_rawOffset = rawSize;
      break;
    }
    m_rawOffset += n;
    m_chain->FilterIn(m_raw, n, m_decoded);
    if (DecodedLeft() >= size - served) return served + ServeDecoded(buffer + served, size - served);
  }
  m_chain->FilterFinish(m_decoded);
  m_finished = true;
  return served + ServeDecoded(buffer + served, size - served);
}

}  // namespace vz
