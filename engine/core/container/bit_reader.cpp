/*
 * Gathers each bit field byte by byte from a bit position that GetBits, SkipBits and ByteAlign
 * share. Init must come first, as it sets the data and the bit size that bounds reads. The
 * position sticks at UINT32_MAX instead of wrapping back into the data.
 */
#include "engine/core/container/bit_reader.h"

namespace vz {
namespace {

// Largest byte count whose bit count fits 32 bits: 0x1FFFFFFF * 8 = 0xFFFFFFF8.
constexpr uint32_t kMaxByteSize = 0x1FFFFFFF;

uint32_t SaturatingAdd(uint32_t x, uint32_t y) {
  uint64_t sum = static_cast<uint64_t>(x) + y;
  return sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
}

}  // namespace

void BitReader::Init(const uint8_t* data, uint32_t byteSize) {
  data_ = data;
  position_ = 0;
  if (!data) byteSize = 0;
  if (byteSize > kMaxByteSize) byteSize = kMaxByteSize;
  bitSize_ = byteSize * 8;
}

uint32_t BitReader::GetBits(uint32_t n) {
  if (n > 32) n = 32;
  uint32_t start = position_;
  position_ = SaturatingAdd(position_, n);
  if (n == 0) return 0;
  uint32_t available = start < bitSize_ ? bitSize_ - start : 0;
  uint32_t take = n < available ? n : available;
  // Only bytes holding wanted bits inside the data are read.
  uint64_t value = 0;
  uint32_t byte = start / 8;
  uint32_t offset = start % 8;
  while (take > 0) {
    uint32_t inByte = 8 - offset;
    uint32_t t = take < inByte ? take : inByte;
    // Drops the bits below the field and masks those already read: 4 bits at position 6 take the
    // low 2 of byte 0, then the top 2 of byte 1.
    uint32_t bits = (static_cast<uint32_t>(data_[byte]) >> (inByte - t)) & ((1u << t) - 1);
    value = (value << t) | bits;
    take -= t;
    ++byte;
    offset = 0;
  }
  // Missing bits past the end count as zeros at the low end.
  value <<= n - (n < available ? n : available);
  return static_cast<uint32_t>(value);
}

void BitReader::ByteAlign() {
  uint64_t aligned = (static_cast<uint64_t>(position_) + 7) & ~uint64_t(7);
  position_ = aligned > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(aligned);
}

void BitReader::SkipBits(uint32_t n) { position_ = SaturatingAdd(position_, n); }

}  // namespace vz
