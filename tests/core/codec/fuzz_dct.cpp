// Fuzz target: the DCT scanline decoder over arbitrary bytes, reading every
// row, then jumping back, and the JPEG adapter fed in small chunks.
// fuzz-seeds: tests/data/codec

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/codec/dct_scanline_decoder.h"
#include "engine/core/codec/jpeg_adapter.h"

namespace {
// Rows are read until about this many samples: a declared 65000-pixel-wide
// image costs the same per row whether its data is real or not, and the bugs
// live in the first rows and the restarts, not in decoding gigapixels.
constexpr int64_t kSampleBudget = int64_t{1} << 22;

int RowsWithinBudget(int width, int components) {
  const int64_t perRow = static_cast<int64_t>(width > 0 ? width : 1) * (components > 0 ? components : 1);
  const int64_t rows = kSampleBudget / perRow;
  return rows < 1 ? 1 : (rows > 512 ? 512 : static_cast<int>(rows));
}
}  // namespace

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
      const int rows = RowsWithinBudget(width, components);
      for (int r = 0; r < height && r < rows; ++r) {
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
  int rowsLeft = 0;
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
        rowsLeft = RowsWithinBudget(width, components);
      }
    }
    if (header && row) {
      while (rowsLeft > 0 && vz::JpegReadScanline(context, row)) --rowsLeft;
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
