// Fuzz target: the DCT scanline decoder over arbitrary bytes, reading every
// row, then jumping back, and the JPEG adapter fed in small chunks.
// fuzz-seeds: tests/data/codec

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/codec/dct_scanline_decoder.h"
#include "engine/core/codec/jpeg_adapter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  const uint32_t n = static_cast<uint32_t>(size);
  {
    vz::DctScanlineDecoder decoder;
    if (decoder.Create(data, n, 0, 0, 1, 8, nullptr)) {
      int width = 0, height = 0, components = 0, bpc = 0;
      uint32_t flags = 0;
      decoder.GetInfo(width, height, components, bpc, flags);
      volatile uint8_t sink = 0;
      for (int r = 0; r < height && r < 512; ++r) {
        const uint8_t* row = decoder.GetScanline(r);
        if (!row) break;
        for (int i = 0; i < width * components; ++i) sink = sink + row[i];
      }
      decoder.GetScanline(0);
      decoder.GetSrcOffset();
    }
  }
  // Chunks of 97 bytes, unread bytes joined in front of the next chunk.
  vz::JpegContext* context = vz::JpegCreate();
  if (!context) return 0;
  uint8_t* pending = static_cast<uint8_t*>(vz::MemAlloc(size ? size : 1));
  uint8_t* row = nullptr;
  uint32_t pendingSize = 0;
  bool header = false;
  for (uint32_t pos = 0; pos < n; pos += 97) {
    uint32_t chunk = n - pos < 97 ? n - pos : 97;
    std::memcpy(pending + pendingSize, data + pos, chunk);
    pendingSize += chunk;
    vz::JpegSetInput(context, pending, pendingSize);
    if (!header) {
      int status = vz::JpegReadHeader(context);
      if (status == vz::JpegError) break;
      if (status == vz::JpegReady) {
        header = true;
        int width = 0, height = 0, components = 0;
        vz::JpegGetInfo(context, &width, &height, &components);
        row = static_cast<uint8_t*>(vz::MemAlloc(static_cast<size_t>(width) * components + 4));
      }
    }
    if (header && row) {
      for (int r = 0; r < 512 && vz::JpegReadScanline(context, row); ++r) {
      }
    }
    uint32_t left = vz::JpegGetAvailIn(context);
    if (left > pendingSize) left = pendingSize;
    std::memmove(pending, pending + pendingSize - left, left);
    pendingSize = left;
  }
  vz::MemFree(row);
  vz::MemFree(pending);
  vz::JpegDestroy(context);
  return 0;
}
