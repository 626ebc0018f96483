#ifndef VZ_TESTS_CORE_CODEC_FILTER_TEST_SUPPORT_H
#define VZ_TESTS_CORE_CODEC_FILTER_TEST_SUPPORT_H

// Helpers for the filter chain tests: dictionaries from PDF text, memory
// streams, pushing bytes through chains in chunks, and reading streams whole.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/codec/decode_filters.h"
#include "engine/core/codec/fax_scanline_decoder.h"
#include "engine/core/codec/filtered_stream.h"
#include "engine/core/base/owned.h"
#include "engine/core/codec/stream_filter.h"
#include "engine/core/container/binary_buffer.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/owned_object.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/syntax_reader.h"
#include "tests/core/codec/codec_test_util.h"

namespace vz_filter_test {

using Bytes = std::vector<uint8_t>;
using vz_test::ReadFile;

inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// An object parsed from PDF text; references are kept but do not resolve.
inline vz::PdfObject* ParseObject(const std::string& text) {
  vz::MemoryFileAccess file(text.data(), static_cast<uint32_t>(text.size()));
  vz::SyntaxReader reader;
  reader.AttachFile(&file, 0);
  return reader.ReadObject(nullptr, 0, 0);
}

using DictHolder = vz::OwnedObject<vz::PdfDictionary>;

inline DictHolder ParseDict(const std::string& text) {
  vz::PdfObject* object = ParseObject(text);
  if (object && !object->IsDictionary()) {
    vz::PdfObject::Release(object);
    object = nullptr;
  }
  return DictHolder(object ? object->AsDictionary() : nullptr);
}

// A memory stream over a copy of data, taking the dictionary over.
class StreamHolder {
 public:
  StreamHolder(const Bytes& data, vz::PdfDictionary* dict) {
    uint8_t* copy = nullptr;
    if (!data.empty()) {
      copy = static_cast<uint8_t*>(vz::MemAlloc(data.size()));
      std::memcpy(copy, data.data(), data.size());
    }
    stream_ = vz::New<vz::PdfStream>(copy, static_cast<uint32_t>(data.size()), dict);
  }
  StreamHolder(const Bytes& data, const std::string& dictText)
      : StreamHolder(data, ParseDict(dictText).Detach()) {}
  ~StreamHolder() { vz::PdfObject::Release(stream_); }
  StreamHolder(const StreamHolder&) = delete;
  StreamHolder& operator=(const StreamHolder&) = delete;
  vz::PdfStream* Get() const { return stream_; }

 private:
  vz::PdfStream* stream_;
};

using ChainHolder = vz::OwnedNew<vz::StreamFilter>;

inline Bytes BufferBytes(const vz::BinaryBuffer& buffer) {
  const uint8_t* p = buffer.GetBuffer();
  return p ? Bytes(p, p + buffer.GetLength()) : Bytes();
}

// Pushes data through the chain in chunks of chunk bytes (the whole at once
// for 0), then finishes it.
inline Bytes RunChain(vz::StreamFilter* chain, const Bytes& data, size_t chunk) {
  vz::BinaryBuffer out;
  if (chunk == 0) chunk = data.size() ? data.size() : 1;
  for (size_t at = 0; at < data.size(); at += chunk) {
    size_t n = data.size() - at < chunk ? data.size() - at : chunk;
    chain->FilterIn(data.data() + at, static_cast<uint32_t>(n), out);
  }
  chain->FilterFinish(out);
  return BufferBytes(out);
}

// A fresh chain from the dictionary, run as above. *built tells whether the
// dictionary gave a chain at all.
inline Bytes DecodeWithChain(const std::string& dictText, const Bytes& data, size_t chunk,
                             bool* built = nullptr) {
  DictHolder dict = ParseDict(dictText);
  ChainHolder chain(vz::BuildFilterChain(dict.Get()));
  if (built) *built = chain.Get() != nullptr;
  if (!chain.Get()) return data;
  return RunChain(chain.Get(), data, chunk);
}

// The whole-buffer decoders' answer for the dictionary; ok is false when they
// refuse the data.
inline Bytes DecodeWhole(const std::string& dictText, const Bytes& data, bool* ok = nullptr,
                         bool imageMode = false) {
  DictHolder dict = ParseDict(dictText);
  uint8_t* out = nullptr;
  uint32_t outSize = 0;
  vz::ByteString imageFilter;
  vz::PdfDictionary* imageParams = nullptr;
  const bool decoded = vz::DecodeFilters(data.data(), static_cast<uint32_t>(data.size()), dict.Get(),
                                         0, imageMode, out, outSize, imageFilter, imageParams);
  if (ok) *ok = decoded;
  if (!decoded) return Bytes();
  Bytes result(out, out + outSize);
  if (out != data.data()) vz::MemFree(out);
  return result;
}

// Rows of (Columns + 7) / 8 bytes from the fax row decoder, as many as it
// gives; *created tells whether it took the data at all.
inline Bytes FaxDecoderRows(const Bytes& data, const vz::FaxParams& params,
                            bool* created = nullptr) {
  vz::FaxScanlineDecoder decoder;
  const bool made = decoder.CreateWithParams(data.data(), static_cast<uint32_t>(data.size()), params,
                                             params.columns);
  if (created) *created = made;
  const size_t rowBytes = (static_cast<size_t>(params.columns) + 7) / 8;
  Bytes rows;
  for (int r = 0;; ++r) {
    const uint8_t* row = decoder.GetScanline(r);
    if (!row) break;
    rows.insert(rows.end(), row, row + rowBytes);
  }
  return rows;
}

// Reads every decoded byte of the stream with requests of block bytes.
inline Bytes ReadAll(vz::FilteredStreamReader* reader, uint32_t block) {
  Bytes all;
  std::vector<uint8_t> buffer(block);
  for (;;) {
    const uint32_t n = vz::FilteredStreamReader::ReadBlock(reader, buffer.data(), block);
    if (n == 0) break;
    all.insert(all.end(), buffer.begin(), buffer.begin() + n);
  }
  return all;
}

inline Bytes ReadStream(const vz::PdfStream* stream, uint32_t block) {
  vz::FilteredStreamReader* reader = vz::FilteredStreamReader::Create(stream);
  if (!reader) return Bytes();
  Bytes all = ReadAll(reader, block);
  vz::FilteredStreamReader::Destroy(reader);
  vz::Delete(reader);
  return all;
}

using vz_test::Deflate;

// A plain LZW encoder (9 to 12 bit codes, a clear code at the start and when
// the table fills, 257 at the end), for data the decoders must read.
inline Bytes LzwEncode(const Bytes& data, int earlyChange = 1) {
  vz_test::BitWriter out;
  int width = 9;
  auto put = [&](uint32_t code) { out.Put(code, width); };
  // Dictionary keyed by (prefix code, byte).
  std::vector<int> table(4096 * 256, -1);
  int next = 258;
  auto reset = [&]() {
    std::fill(table.begin(), table.end(), -1);
    next = 258;
  };
  put(256);
  int prefix = -1;
  for (uint8_t byte : data) {
    if (prefix < 0) {
      prefix = byte;
      continue;
    }
    int& slot = table[static_cast<size_t>(prefix) * 256 + byte];
    if (slot >= 0) {
      prefix = slot;
      continue;
    }
    put(static_cast<uint32_t>(prefix));
    slot = next++;
    // The decoder's table grows one step behind the encoder's, and the next
    // code may be the entry just made.
    if (next + earlyChange == 513) width = 10;
    if (next + earlyChange == 1025) width = 11;
    if (next + earlyChange == 2049) width = 12;
    if (next >= 4000) {
      put(256);
      reset();
      width = 9;
    }
    prefix = byte;
  }
  if (prefix >= 0) put(static_cast<uint32_t>(prefix));
  put(257);
  return out.Finish();
}

}  // namespace vz_filter_test

#endif
