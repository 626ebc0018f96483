#include "engine/core/codec/dct_scanline_decoder.h"

#include "engine/core/base/memory.h"

namespace vz {

DctScanlineDecoder::~DctScanlineDecoder() {
  DestroyContext();
  MemFree(m_rowBuffer);
}

void DctScanlineDecoder::DestroyContext() {
  JpegDestroy(m_jpeg);
  m_jpeg = nullptr;
}

bool DctScanlineDecoder::Create(const uint8_t* data, uint32_t size, int, int, int components,
                                int, PdfDictionary*) {
  m_rowsDecoded = -1;
  if (!data) size = 0;
  for (uint32_t i = 0; i + 1 < size; ++i) {
    if (data[i] == 0xFF && data[i + 1] == 0xD8) {
      data += i;
      size -= i;
      break;
    }
  }
  m_data = data;
  m_size = size;
  if (!Restart()) return false;
  JpegGetInfo(m_jpeg, &m_width, &m_height, &m_components);
  if (m_width <= 0 || m_height <= 0 || m_components <= 0 || m_components < components) {
    m_rowsDecoded = -1;
    DestroyContext();
    return false;
  }
  // libjpeg limits each dimension to 65500 and components to 4 for its output.
  uint64_t rowSize = (static_cast<uint64_t>(m_width) * static_cast<uint64_t>(m_components) + 3) &
                     ~static_cast<uint64_t>(3);
  MemFree(m_rowBuffer);
  m_rowBuffer = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(rowSize)));
  if (!m_rowBuffer) {
    m_rowsDecoded = -1;
    DestroyContext();
    return false;
  }
  return true;
}

bool DctScanlineDecoder::v_Rewind() {
  DestroyContext();
  m_jpeg = JpegCreate(JpegAllocHook, JpegFreeHook);
  if (!m_jpeg) return false;
  JpegSetInput(m_jpeg, m_data, m_size);
  // All the data is at hand, so a suspension means it is truncated.
  if (JpegReadHeader(m_jpeg) != JpegReady) {
    DestroyContext();
    return false;
  }
  return true;
}

const uint8_t* DctScanlineDecoder::v_GetNextLine() {
  if (!m_jpeg || !m_rowBuffer) return nullptr;
  return JpegReadScanline(m_jpeg, m_rowBuffer) ? m_rowBuffer : nullptr;
}

void DctScanlineDecoder::GetInfo(int& width, int& height, int& components, int& bitsPerComponent,
                                 uint32_t& flags) {
  width = m_width;
  height = m_height;
  components = m_components;
  bitsPerComponent = 8;
  flags = 0;
}

uint32_t DctScanlineDecoder::GetSrcOffset() {
  if (!m_jpeg) return 0;
  return m_size - JpegGetAvailIn(m_jpeg);
}

}  // namespace vz
