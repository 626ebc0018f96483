#include "engine/core/codec/stream_decoders.h"

#include <cstring>

#include <zlib.h>

#include "engine/core/base/memory.h"
#include "engine/core/codec/flate_adapter.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/char_class.h"

namespace vz {
namespace {

constexpr uint32_t kFlateGrowStep = 10240;
// Without a hint the output starts at this many times the input (content and
// image streams mostly inflate 2 to 6 times); a hint is believed up to the
// larger ratio.
constexpr uint32_t kFlateGuessRatio = 4;
constexpr uint32_t kFlateTrustedRatio = 64;
constexpr int kMaxResult = 0x7FFFFFFF;

uint32_t ClampSize(uint64_t size) {
  return size > kMaxDecodedSize ? kMaxDecodedSize : static_cast<uint32_t>(size);
}

uint8_t* AllocBytes(uint64_t size) {
  if (size > kMaxDecodedSize) return nullptr;
  return static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(size)));
}

int PositionResult(uint32_t position) {
  return position > static_cast<uint32_t>(kMaxResult) ? kMaxResult : static_cast<int>(position);
}

// The PNG predictor: ties go to left, then up, then upper left.
uint8_t PaethPredict(int left, int up, int upperLeft) {
  int p = left + up - upperLeft;
  int pa = p > left ? p - left : left - p;
  int pb = p > up ? p - up : up - p;
  int pc = p > upperLeft ? p - upperLeft : upperLeft - p;
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(left);
  if (pb <= pc) return static_cast<uint8_t>(up);
  return static_cast<uint8_t>(upperLeft);
}

}  // namespace

uint32_t FlateOutputLimit(uint32_t size) { return ClampSize(static_cast<uint64_t>(size) * 1032 + 1024); }

uint32_t LzwOutputLimit(uint32_t size) { return ClampSize(static_cast<uint64_t>(size) * 4096); }

// ---------------------------------------------------------------------------
// Flate

bool FlateDecodeAll(const uint8_t* data, uint32_t size, uint32_t expectedSize, uint8_t** out,
                    uint32_t* outSize, uint32_t* consumed, uint32_t outputLimit) {
  if (!data) size = 0;
  const uint32_t bound = FlateOutputLimit(size);
  const uint32_t limit = outputLimit < bound ? outputLimit : bound;
  // A hint is trusted only as far as real data plausibly inflates, so that a
  // lying one cannot claim memory up front; past that the buffer grows.
  const uint64_t trusted = static_cast<uint64_t>(size) * kFlateTrustedRatio + kFlateGrowStep;
  uint64_t wanted = expectedSize ? expectedSize : static_cast<uint64_t>(size) * kFlateGuessRatio;
  if (wanted > trusted) wanted = trusted;
  uint32_t capacity = wanted > limit ? limit : static_cast<uint32_t>(wanted);
  const uint32_t step = size > kFlateGrowStep ? size : kFlateGrowStep;

  OwnedBytes buffer(static_cast<uint8_t*>(MemAlloc(capacity ? capacity : 1)));
  if (!buffer.Get()) return false;
  // The Adler-32 check could fail only after the last byte was written, and a
  // data error keeps what was inflated anyway: it would cost a tenth of the
  // time and change nothing. So a plain zlib header is stepped over here and
  // the rest inflated raw; anything else goes to zlib as it is.
  const bool raw = FlateHeaderIsPlain(data, size);
  const uint32_t skipped = raw ? kFlateHeaderSize : 0;
  FlateContextHolder flate(raw ? FlateCreateRaw() : FlateCreate());
  if (!flate.Get()) return false;
  FlateSetInput(flate.Get(), data + skipped, size - skipped);
  int result = Z_OK;

  // zlib writes straight into the result: no staging buffer, and the copies
  // are only those of the geometric growth.
  uint32_t used = 0;
  for (;;) {
    uint32_t inBefore = FlateGetTotalIn(flate.Get());
    result = FlateFinish(flate.Get(), buffer.Get() + used, capacity - used);
    uint32_t produced = FlateGetTotalOut(flate.Get());
    bool progress = produced != used || FlateGetTotalIn(flate.Get()) != inBefore;
    used = produced;
    if ((result != Z_OK && result != Z_BUF_ERROR) || !progress) break;
    if (used < capacity) break;  // the input ended before the data did
    if (capacity >= limit) break;
    // Growing by half the buffer at least keeps a highly compressed stream from
    // costing a copy of the whole output per step.
    uint64_t grown = static_cast<uint64_t>(capacity) + (step > capacity / 2 ? step : capacity / 2);
    uint32_t newCapacity = grown > limit ? limit : static_cast<uint32_t>(grown);
    uint8_t* bigger = static_cast<uint8_t*>(MemRealloc(buffer.Get(), newCapacity, 0));
    if (!bigger) break;  // keep what was inflated
    buffer.Release();
    buffer.Reset(bigger);
    capacity = newCapacity;
  }
  // The decoded bytes often live as long as the document: give back a large
  // unused tail (a guess or a generous hint) rather than keep it.
  if (used && capacity - used > capacity / 8) {
    if (uint8_t* fitted = static_cast<uint8_t*>(MemRealloc(buffer.Get(), used, 0))) {
      buffer.Release();
      buffer.Reset(fitted);
    }
  }
  *out = buffer.Release();
  *outSize = used;
  if (consumed) {
    uint32_t total = skipped + FlateGetTotalIn(flate.Get());
    // The checksum after the deflate data counts as read, as zlib would read it.
    if (raw && result == Z_STREAM_END) total += size - total < kFlateTrailerSize ? size - total : kFlateTrailerSize;
    *consumed = total;
  }
  return true;
}

// ---------------------------------------------------------------------------
// LZW

LzwTable::LzwTable() {
  std::memset(table_, 0, sizeof(table_));
  std::memset(stack_, 0, sizeof(stack_));
}

void LzwTable::Reset(int earlyChange) {
  earlyChange_ = earlyChange ? 1 : 0;
  Clear();
}

void LzwTable::Clear() {
  codeWidth_ = 9;
  entryCount_ = 0;
  previous_ = -1;
}

int LzwTable::ExpandTableCode(uint32_t code) {
  length_ = 0;
  if (code < 258 || previous_ < 0) return 0;
  const uint32_t nextFree = 258 + static_cast<uint32_t>(entryCount_);
  if (code > nextFree) return 0;  // refers past the table

  int depth = 0;
  uint32_t walk;
  if (code < nextFree) {
    walk = code;
  } else {
    // The string being defined: the previous string and its own first byte.
    stack_[depth++] = lastFirst_;
    walk = static_cast<uint32_t>(previous_);
  }
  // Every entry's prefix is a smaller code, so the walk ends; the checks only
  // keep it inside the table and the stack.
  while (walk >= 258) {
    const uint32_t index = walk - 258;
    if (depth >= kStackSize - 1 || index >= static_cast<uint32_t>(entryCount_)) return 0;
    const uint32_t entry = table_[index];
    stack_[depth++] = static_cast<uint8_t>(entry);
    walk = entry >> 16;
  }
  stack_[depth++] = static_cast<uint8_t>(walk);
  length_ = depth;
  return length_;
}

int LzwDecoder::Decode(uint8_t* output, uint32_t* outputCount, const uint8_t* input,
                       uint32_t* inputSize, int earlyChange) {
  table_.Reset(earlyChange);
  const uint32_t capacity = *outputCount;
  const uint64_t totalBits = input ? static_cast<uint64_t>(*inputSize) * 8 : 0;
  uint64_t bitPos = 0;
  uint32_t count = 0;
  int status = kLzwOk;

  for (;;) {
    const int width = table_.GetCodeWidth();
    if (bitPos + static_cast<uint64_t>(width) > totalBits) break;
    // The code lies within three bytes starting at the one that holds bitPos.
    uint64_t byteIndex = bitPos >> 3;
    uint32_t window = static_cast<uint32_t>(input[byteIndex]) << 16;
    if (byteIndex + 1 < *inputSize) window |= static_cast<uint32_t>(input[byteIndex + 1]) << 8;
    if (byteIndex + 2 < *inputSize) window |= input[byteIndex + 2];
    uint32_t code = (window >> (24 - (bitPos & 7) - width)) & ((1u << width) - 1);
    bitPos += width;

    if (code == 256) {
      table_.Clear();
      continue;
    }
    if (code == 257) break;
    if (code >= 258 && !table_.HasPrevious()) {
      status = kLzwInvalid;
      break;
    }
    const int length = table_.Expand(code);
    if (length == 0) break;  // refers past the table: the data ends here
    if (capacity - count < static_cast<uint32_t>(length)) {
      status = kLzwOutputFull;
      break;
    }
    if (output) table_.WriteString(output + count);
    count += static_cast<uint32_t>(length);
    if (!table_.Commit(code)) break;
  }
  *outputCount = count;
  *inputSize = static_cast<uint32_t>((bitPos + 7) / 8);
  return status;
}

// ---------------------------------------------------------------------------
// Flate and LZW with predictors

int DecodeFlateLzwWithParams(bool useLzw, const uint8_t* data, uint32_t size,
                             const FlateLzwParams* params, uint32_t expectedSize, uint8_t** out,
                             uint32_t* outSize, uint32_t outputLimit) {
  if (!data) size = 0;
  int predictor = 0;
  int earlyChange = 1;
  if (params) {
    if (params->predictor >= 10) {
      predictor = 10;
    } else if (params->predictor == 2) {
      predictor = 2;
    }
    earlyChange = params->earlyChange ? 1 : 0;
  }

  OwnedBytes result;
  uint32_t resultSize = 0;
  uint32_t consumed = 0;
  if (useLzw) {
    OwnedNew<LzwDecoder> decoder(New<LzwDecoder>());
    if (!decoder.Get()) return -1;
    uint32_t measured = LzwOutputLimit(size);
    if (measured > outputLimit) measured = outputLimit;
    uint32_t inputSize = size;
    if (decoder->Decode(nullptr, &measured, data, &inputSize, earlyChange) == kLzwInvalid) return -1;
    result.Reset(static_cast<uint8_t*>(MemAlloc(measured)));
    if (!result.Get()) return -1;
    resultSize = measured;
    inputSize = size;
    decoder->Decode(result.Get(), &resultSize, data, &inputSize, earlyChange);
    consumed = inputSize;
  } else {
    uint8_t* inflated = nullptr;
    if (!FlateDecodeAll(data, size, expectedSize, &inflated, &resultSize, &consumed, outputLimit))
      return -1;
    result.Reset(inflated);
  }

  if (predictor == 10) {
    // The holder keeps the inflated block until the predictor has freed it, so
    // that an unwinding allocation inside leaks nothing.
    uint8_t* bytes = result.Get();
    if (PngPredictor(&bytes, &resultSize, params->colors, params->bitsPerComponent,
                     params->columns)) {
      result.Release();
      result.Reset(bytes);
    }
  } else if (predictor == 2) {
    TiffPredictor(result.Get(), resultSize, params->colors, params->bitsPerComponent,
                  params->columns);
  }
  *out = result.Release();
  *outSize = resultSize;
  return PositionResult(consumed);
}

// ---------------------------------------------------------------------------
// ASCII85

int Ascii85Decode(const uint8_t* data, uint32_t size, uint8_t** out, uint32_t* outSize) {
  if (!data) size = 0;
  uint64_t scanned = 0;
  uint64_t zeros = 0;
  for (; scanned < size; ++scanned) {
    uint8_t c = data[scanned];
    if (c == '~') break;  // a lone tilde ends the data as well as "~>"
    if (c == 'z') ++zeros;
  }
  uint8_t* output = AllocBytes(scanned + 3 * zeros);
  if (!output) return -1;

  uint32_t pos = 0;
  uint32_t count = 0;
  for (;;) {
    while (pos < size) {
      uint8_t c = data[pos];
      if (c == '~' || IsAscii85Digit(c)) break;
      if (c == 'z') {
        std::memset(output + count, 0, 4);
        count += 4;
      }
      ++pos;
    }
    if (pos >= size || data[pos] == '~') break;

    int digits = 0;
    uint32_t value = 0;
    while (pos < size && digits < 5) {
      uint8_t c = data[pos];
      if (c == '~') break;
      if (IsAscii85Digit(c)) {
        value = value * 85 + (c - 33);
        ++digits;
      }
      ++pos;
    }
    uint8_t bytes[4];
    const uint32_t n = Ascii85GroupBytes(value, digits, bytes);
    std::memcpy(output + count, bytes, n);
    count += n;
    if (digits < 5) break;  // a group cut short ends the data
  }
  if (pos < size && data[pos] == '~') {
    ++pos;
    if (pos < size && data[pos] == '>') ++pos;
  }
  *out = output;
  *outSize = count;
  return PositionResult(pos);
}

// ---------------------------------------------------------------------------
// ASCIIHex

int HexDecode(const uint8_t* data, uint32_t size, uint8_t** out, uint32_t* outSize) {
  if (!data) size = 0;
  uint32_t end = 0;
  while (end < size && data[end] != '>') ++end;
  uint8_t* output = AllocBytes(static_cast<uint64_t>(end) / 2 + 1);
  if (!output) return -1;
  uint32_t count = 0;
  int high = -1;
  uint32_t pos = 0;
  for (; pos < end; ++pos) {
    int digit = HexNibble(data[pos]);
    if (digit < 0) continue;
    if (high < 0) {
      high = digit;
    } else {
      output[count++] = static_cast<uint8_t>(high << 4 | digit);
      high = -1;
    }
  }
  if (high >= 0) output[count++] = static_cast<uint8_t>(high << 4);
  if (pos < size) ++pos;  // the '>'
  *out = output;
  *outSize = count;
  return PositionResult(pos);
}

// ---------------------------------------------------------------------------
// RunLength

int RunLengthDecode(const uint8_t* data, uint32_t size, uint8_t** out, uint32_t* outSize) {
  if (!data) size = 0;
  uint64_t total = 0;
  for (uint64_t pos = 0; pos < size;) {
    uint8_t length = data[pos];
    if (length == 128) break;
    if (length < 128) {
      total += length + 1u;
      pos += length + 2u;
    } else {
      total += 257u - length;
      pos += 2;
    }
  }
  uint8_t* output = AllocBytes(total);
  if (!output) return -1;
  // Runs cut off by the end of the data are completed with zeros.
  std::memset(output, 0, static_cast<size_t>(total));
  uint32_t count = 0;
  uint32_t pos = 0;
  while (pos < size) {
    uint8_t length = data[pos++];
    if (length == 128) break;
    if (length < 128) {
      uint32_t run = length + 1u;
      uint32_t available = size - pos < run ? size - pos : run;
      std::memcpy(output + count, data + pos, available);
      count += run;
      pos += available;
    } else {
      uint32_t run = 257u - length;
      if (pos < size) std::memset(output + count, data[pos++], run);
      count += run;
    }
  }
  *out = output;
  *outSize = static_cast<uint32_t>(total);
  return PositionResult(pos);
}

// ---------------------------------------------------------------------------
// Predictors

bool PredictorRowGeometry(int colors, int bitsPerComponent, int columns, uint32_t* rowBytes,
                          uint32_t* pixelBytes) {
  if (colors < 1 || colors > 256 || columns < 1) return false;
  if (bitsPerComponent != 1 && bitsPerComponent != 2 && bitsPerComponent != 4 &&
      bitsPerComponent != 8 && bitsPerComponent != 16) {
    return false;
  }
  uint64_t pixelBits = static_cast<uint64_t>(colors) * static_cast<uint64_t>(bitsPerComponent);
  uint64_t rowSize = (pixelBits * static_cast<uint64_t>(columns) + 7) / 8;
  if (rowSize > kMaxPredictorRowSize) return false;
  *rowBytes = static_cast<uint32_t>(rowSize);
  *pixelBytes = static_cast<uint32_t>((pixelBits + 7) / 8);
  return true;
}

bool PngPredictor(uint8_t** data, uint32_t* size, int colors, int bitsPerComponent, int columns) {
  uint32_t rowBytes = 0;
  uint32_t pixelBytes = 0;
  if (!PredictorRowGeometry(colors, bitsPerComponent, columns, &rowBytes, &pixelBytes)) return false;
  const uint8_t* input = *data;
  const uint32_t inputSize = input ? *size : 0;
  const uint64_t stride = static_cast<uint64_t>(rowBytes) + 1;
  const uint64_t rows = (static_cast<uint64_t>(inputSize) + 1) / stride;
  uint8_t* output = AllocBytes(rows * rowBytes);
  if (!output) return false;

  const uint8_t* previous = nullptr;
  for (uint64_t r = 0; r < rows; ++r) {
    const uint64_t start = r * stride;
    // A last row that lacks its final byte takes 0 for it.
    const uint64_t left = inputSize - start - 1;
    const uint32_t available = left < rowBytes ? static_cast<uint32_t>(left) : rowBytes;
    uint8_t* row = output + r * rowBytes;
    std::memcpy(row, input + start + 1, available);
    if (available < rowBytes) std::memset(row + available, 0, rowBytes - available);
    PngUnpredictRow(input[start], row, previous, rowBytes, pixelBytes);
    previous = row;
  }
  MemFree(*data);
  *data = output;
  *size = static_cast<uint32_t>(rows * rowBytes);
  return true;
}

void PngUnpredictRow(uint8_t tag, uint8_t* row, const uint8_t* previous, uint32_t rowBytes,
                     uint32_t pixelBytes) {
  switch (tag) {
    case 1:
      for (uint32_t i = pixelBytes; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - pixelBytes]);
      break;
    case 2:
      if (previous) {
        for (uint32_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
      }
      break;
    case 3:
      for (uint32_t i = 0; i < rowBytes; ++i) {
        int a = i >= pixelBytes ? row[i - pixelBytes] : 0;
        int b = previous ? previous[i] : 0;
        row[i] = static_cast<uint8_t>(row[i] + (a + b) / 2);
      }
      break;
    case 4:
      for (uint32_t i = 0; i < rowBytes; ++i) {
        int a = i >= pixelBytes ? row[i - pixelBytes] : 0;
        int b = previous ? previous[i] : 0;
        int c = previous && i >= pixelBytes ? previous[i - pixelBytes] : 0;
        row[i] = static_cast<uint8_t>(row[i] + PaethPredict(a, b, c));
      }
      break;
    default:
      break;
  }
}

bool TiffPredictor(uint8_t* data, uint32_t size, int colors, int bitsPerComponent, int columns) {
  uint32_t rowBytes = 0;
  uint32_t pixelBytes = 0;
  if (!PredictorRowGeometry(colors, bitsPerComponent, columns, &rowBytes, &pixelBytes)) return false;
  if (!data) return true;
  const uint32_t rows = size / rowBytes;
  for (uint32_t r = 0; r < rows; ++r) {
    TiffUnpredictRow(data + static_cast<uint64_t>(r) * rowBytes, rowBytes, colors, bitsPerComponent,
                     columns);
  }
  return true;
}

void TiffUnpredictRow(uint8_t* row, uint32_t rowBytes, int colors, int bitsPerComponent,
                      int columns) {
  const uint32_t samples = static_cast<uint32_t>(colors) * static_cast<uint32_t>(columns);
  if (bitsPerComponent == 8) {
    for (uint32_t i = static_cast<uint32_t>(colors); i < rowBytes; ++i) {
      row[i] = static_cast<uint8_t>(row[i] + row[i - colors]);
    }
  } else if (bitsPerComponent == 16) {
    for (uint32_t s = static_cast<uint32_t>(colors); s < samples; ++s) {
      uint8_t* p = row + 2 * s;
      const uint8_t* q = row + 2 * (s - colors);
      uint32_t sum = ((p[0] << 8) | p[1]) + ((q[0] << 8) | q[1]);
      p[0] = static_cast<uint8_t>(sum >> 8);
      p[1] = static_cast<uint8_t>(sum);
    }
  } else {
    const uint32_t bits = static_cast<uint32_t>(bitsPerComponent);
    const uint32_t mask = (1u << bits) - 1;
    for (uint32_t s = static_cast<uint32_t>(colors); s < samples; ++s) {
      uint32_t bitPos = s * bits;
      uint32_t leftPos = (s - colors) * bits;
      uint32_t shift = 8 - bits - (bitPos & 7);
      uint32_t leftShift = 8 - bits - (leftPos & 7);
      uint32_t value = (row[bitPos >> 3] >> shift) & mask;
      uint32_t left = (row[leftPos >> 3] >> leftShift) & mask;
      uint32_t sum = (value + left) & mask;
      uint8_t& byte = row[bitPos >> 3];
      byte = static_cast<uint8_t>((byte & ~(mask << shift)) | (sum << shift));
    }
  }
}

}  // namespace vz
