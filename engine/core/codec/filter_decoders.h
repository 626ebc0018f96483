#ifndef VZ_ENGINE_CORE_CODEC_FILTER_DECODERS_H
#define VZ_ENGINE_CORE_CODEC_FILTER_DECODERS_H

// The push filters that turn bytes into bytes: Flate, LZW, the TIFF and PNG
// predictors, ASCII85, ASCIIHex and RunLength. Each gives the same bytes
// whatever the sizes of the chunks it is fed.

#include <cstdint>

#include "engine/core/codec/stream_decoders.h"
#include "engine/core/codec/stream_filter.h"

namespace vz {

struct FlateContext;

// Inflates through the Flate adapter; a stream end or a data error ends the
// data with what was inflated before it.
class FlateFilter : public StreamFilter {
 public:
  FlateFilter() = default;
  ~FlateFilter() override;

 protected:
  void v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) override;
  void v_FilterFinish(BinaryBuffer&) override {}

 private:
  FlateContext* context_ = nullptr;
  uint8_t* block_ = nullptr;
};

// LZW codes of 9 to 12 bits, most significant bit first; 256 clears the table,
// 257 ends the data, and so does a code that refers to no string.
class LzwFilter : public StreamFilter {
 public:
  explicit LzwFilter(int earlyChange);

 protected:
  void v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) override;
  void v_FilterFinish(BinaryBuffer&) override {}

 private:
  // False when the code ends the data (or the output cannot take its string).
  bool DecodeCode(uint32_t code, BinaryBuffer& out);

  LzwTable table_;
  int bitsHeld_ = 0;
  uint32_t bits_ = 0;
};

// Undoes a TIFF predictor 2 (predictor values below 10) or the PNG row filters
// (10 and above) row by row. A partial row waits for more input and is dropped
// at the end of the data. Row buffers grow with the input, so that hostile row
// geometry claims no more memory than the data it comes with.
class PredictorFilter : public StreamFilter {
 public:
  // Null when the geometry is rejected (see PredictorRowGeometry); no predictor
  // is then applied.
  static PredictorFilter* Create(int predictor, int colors, int bitsPerComponent, int columns);
  // Use Create, which checks the geometry first.
  PredictorFilter(bool png, int colors, int bitsPerComponent, int columns, uint32_t rowBytes,
                  uint32_t pixelBytes);
  ~PredictorFilter() override;

  bool IsPng() const { return png_; }

 protected:
  void v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) override;
  void v_FilterFinish(BinaryBuffer&) override {}

 private:
  bool GrowRow(uint32_t needed);
  bool FinishRow(BinaryBuffer& out);

  bool png_;
  int colors_;
  int bitsPerComponent_;
  int columns_;
  uint32_t rowBytes_;    // decoded bytes in a row
  uint32_t rowSize_;     // input bytes in a row (with the PNG tag byte)
  uint32_t pixelBytes_;
  uint8_t* row_ = nullptr;       // the row being filled
  uint32_t rowCapacity_ = 0;
  uint8_t* previous_ = nullptr;  // the last decoded row (PNG)
  uint32_t previousCapacity_ = 0;
  uint32_t rowsDone_ = 0;
  uint32_t fill_ = 0;
};

// ASCII85: white space is skipped everywhere; "~>" ends the data.
class Ascii85Filter : public StreamFilter {
 public:
  Ascii85Filter() = default;

 protected:
  void v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) override;
  // A group cut off by the end of the input (no "~>") still gives its bytes.
  void v_FilterFinish(BinaryBuffer& out) override;

 private:
  bool FlushGroup(BinaryBuffer& out);

  int state_ = 0;  // 0 between groups, 1 inside a group, 2 after a tilde
  int digits_ = 0;
  uint32_t value_ = 0;
};

// ASCIIHex: white space is skipped; any other byte that is not a hexadecimal
// digit ends the data.
class AsciiHexFilter : public StreamFilter {
 public:
  AsciiHexFilter() = default;

 protected:
  void v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) override;
  // An odd final digit at the end of the input (no '>') still gives its byte.
  void v_FilterFinish(BinaryBuffer& out) override;

 private:
  bool highPending_ = false;
  uint8_t high_ = 0;
};

// RunLength: runs continue across chunks; 128 ends the data.
class RunLengthFilter : public StreamFilter {
 public:
  RunLengthFilter() = default;

 protected:
  void v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) override;
  void v_FilterFinish(BinaryBuffer&) override {}

 private:
  int state_ = 0;  // 0 expecting a length byte, 1 copying a literal run, 2 expecting the byte to repeat
  uint32_t count_ = 0;
};

}  // namespace vz

#endif
