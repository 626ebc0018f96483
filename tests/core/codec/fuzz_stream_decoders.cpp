// Fuzz target: the whole-buffer stream decoders and predictors. The first two
// bytes choose the decoder and its parameters; the rest is the encoded data.
// fuzz-seeds: tests/data/codec

#include <cstddef>
#include <cstdint>

#include "engine/core/base/memory.h"
#include "engine/core/codec/stream_decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The two choosing bytes must be there, and the upper bound keeps a single run short.
  if (size < 2 || size > (1u << 20)) return 0;
  const uint8_t selector = data[0];
  const uint8_t shape = data[1];
  data += 2;
  size -= 2;
  const uint32_t n = static_cast<uint32_t>(size);
  uint8_t* out = nullptr;
  uint32_t outSize = 0;
  // The last three depths are not valid ones, so the parameter checks get exercised too.
  static const int kBits[] = {1, 2, 4, 8, 16, 3, 0, -1};
  vz::FlateLzwParams params;
  // Shape 0x9A with selector bit 3 set and bit 4 clear gives predictor 10 + 2 = 12, 1 + 2 = 3
  // colours, kBits[3] = 8 bits and 1 + 2 * 5 = 11 columns.
  params.predictor = (selector & 8) ? ((selector & 16) ? 2 : 10 + (shape & 7) % 5) : 0;
  params.colors = 1 + (shape >> 6);
  params.bitsPerComponent = kBits[(shape >> 3) & 7];
  params.columns = 1 + (shape & 7) * 5;
  params.earlyChange = (selector >> 5) & 1;
  switch (selector % 8) {
    case 0:
    case 1:
      vz::DecodeFlateLzwWithParams(selector % 8 == 1, data, n, &params, shape * 16u, &out, &outSize);
      break;
    case 2:
      vz::Ascii85Decode(data, n, &out, &outSize);
      break;
    case 3:
      vz::HexDecode(data, n, &out, &outSize);
      break;
    case 4:
      vz::RunLengthDecode(data, n, &out, &outSize);
      break;
    case 5: {
      // PngPredictor takes the address of the buffer and its size and may change both, so it must
      // get an engine heap block of its own and not the fuzzer's input.
      out = static_cast<uint8_t*>(vz::MemAlloc(size ? size : 1));
      for (size_t i = 0; i < size; ++i) out[i] = data[i];
      outSize = n;
      vz::PngPredictor(&out, &outSize, params.colors, params.bitsPerComponent, params.columns);
      break;
    }
    case 6: {
      out = static_cast<uint8_t*>(vz::MemAlloc(size ? size : 1));
      for (size_t i = 0; i < size; ++i) out[i] = data[i];
      outSize = n;
      // This predictor works in place and keeps the length, hence the plain pointer.
      vz::TiffPredictor(out, outSize, params.colors, params.bitsPerComponent, params.columns);
      break;
    }
    default: {
      vz::LzwDecoder* decoder = vz::New<vz::LzwDecoder>();
      // Goes in as the room in the output buffer, which must match the allocation below.
      uint32_t count = 1u << 16;
      uint32_t inSize = n;
      out = static_cast<uint8_t*>(vz::MemAlloc(count));
      decoder->Decode(out, &count, data, &inSize, params.earlyChange);
      vz::Delete(decoder);
      break;
    }
  }
  // Touch every output byte so that reads of uninitialised or freed memory show.
  volatile uint8_t sink = 0;
  for (uint32_t i = 0; i < outSize && out; ++i) sink = sink + out[i];
  vz::MemFree(out);
  return 0;
}
