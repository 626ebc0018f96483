#include "engine/core/codec/flate_scanline_decoder.h"

#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {

FlateScanlineDecoder::~FlateScanlineDecoder() { MemFree(m_rowBuffer); }

bool FlateScanlineDecoder::Create(const uint8_t* data, uint32_t size, int width, int height,
                                  int components, int bitsPerComponent, PdfDictionary*) {
  m_rowsDecoded = -1;
  if (width <= 0 || height <= 0 || components <= 0 || bitsPerComponent <= 0) return false;
  uint64_t rowBits = static_cast<uint64_t>(width) * static_cast<uint64_t>(components) *
                     static_cast<uint64_t>(bitsPerComponent);
  uint64_t rowSize = (rowBits + 7) / 8;
  if (rowSize > kMaxRowSize) return false;
  m_data = data;
  m_size = data ? size : 0;
  m_width = width;
  m_height = height;
  m_components = components;
  m_bitsPerComponent = bitsPerComponent;
  m_rowSize = static_cast<uint32_t>(rowSize);
  MemFree(m_rowBuffer);
  m_rowBuffer = static_cast<uint8_t*>(MemAlloc(m_rowSize));
  if (!m_rowBuffer) return false;
  std::memset(m_rowBuffer, 0, m_rowSize);
  return Restart();
}

bool FlateScanlineDecoder::v_Rewind() {
  m_flate.Reset(FlateCreate());
  if (!m_flate.Get()) return false;
  FlateSetInput(m_flate.Get(), m_data, m_size);
  return true;
}

const uint8_t* FlateScanlineDecoder::v_GetNextLine() {
  if (!m_flate.Get() || !m_rowBuffer || m_rowsDecoded >= m_height) return nullptr;
  FlateOutput(m_flate.Get(), m_rowBuffer, m_rowSize);
  return m_rowBuffer;
}

uint32_t FlateScanlineDecoder::GetSrcOffset() { return FlateGetTotalIn(m_flate.Get()); }

ScanlineDecoder* CreateFlateScanlineDecoder() { return New<FlateScanlineDecoder>(); }

}  // namespace vz
