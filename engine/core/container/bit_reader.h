#ifndef VZ_ENGINE_CORE_CONTAINER_BIT_READER_H
#define VZ_ENGINE_CORE_CONTAINER_BIT_READER_H

// Reads bit fields most significant bit first from borrowed bytes. Bits at or
// beyond the end read as 0 and the position still advances, so callers compare
// the position with the bit size (or ask IsEOF) before each record; the reader
// never touches memory past its data.

#include <cstdint>

namespace vz {

class BitReader {
 public:
  BitReader() = default;
  BitReader(const uint8_t* data, uint32_t byteSize) { Init(data, byteSize); }

  // Position 0, bit size 8 x byteSize (byte sizes above 512 MB are cut to it,
  // so the bit size fits 32 bits).
  void Init(const uint8_t* data, uint32_t byteSize);

  // The next n bits (n is cut to 32) as an unsigned value; the position
  // advances by n (saturating at UINT32_MAX).
  uint32_t GetBits(uint32_t n);
  // Rounds the position up to a multiple of 8.
  void ByteAlign();
  void SkipBits(uint32_t n);

  uint32_t GetPos() const { return position_; }
  void SetPos(uint32_t position) { position_ = position; }
  uint32_t GetBitSize() const { return bitSize_; }
  bool IsEOF() const { return position_ >= bitSize_; }
  uint32_t BitsLeft() const { return IsEOF() ? 0 : bitSize_ - position_; }
  const uint8_t* GetData() const { return data_; }

 private:
  uint32_t position_ = 0;
  uint32_t bitSize_ = 0;
  const uint8_t* data_ = nullptr;
};

}  // namespace vz

#endif
