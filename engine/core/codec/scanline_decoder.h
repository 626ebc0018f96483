#ifndef VZ_ENGINE_CORE_CODEC_SCANLINE_DECODER_H
#define VZ_ENGINE_CORE_CODEC_SCANLINE_DECODER_H

// Row-by-row decoding of image data, so that a large image never has to exist
// decoded in memory at once.
//
// Every decoder answers GetScanline(r) by one rule, implemented here:
//   r == rows decoded      decode the next row and return it;
//   r == rows decoded - 1  return the row just returned, without decoding;
//   r further back         restart from the first row and decode forward;
//   r ahead                decode and discard rows up to r, then decode r.
// A derived decoder supplies v_Rewind (fresh state at the first row) and
// v_GetNextLine (decode one row into its own buffer), and calls Restart from
// its Create once it is ready.
//
// Every virtual operation is defined in this header, so the class has no key
// function and its type information is emitted wherever it is needed (the
// engine is built without it, tests with it).

#include <cstdint>

namespace vz {

class PdfDictionary;

class ScanlineDecoder {
 public:
  ScanlineDecoder() = default;
  virtual ~ScanlineDecoder() = default;
  ScanlineDecoder(const ScanlineDecoder&) = delete;
  ScanlineDecoder& operator=(const ScanlineDecoder&) = delete;

  // Prepares to decode. The data is borrowed and must outlive the decoder;
  // params is the image's DecodeParms dictionary or null.
  virtual bool Create(const uint8_t* data, uint32_t size, int width, int height, int components,
                      int bitsPerComponent, PdfDictionary* params) = 0;

  // What the data itself says about the image; the base reports nothing and
  // leaves the out-values as they are.
  virtual void GetInfo(int& /*width*/, int& /*height*/, int& /*components*/,
                       int& /*bitsPerComponent*/, uint32_t& /*flags*/) {}

  // The decoded row, or null (not created, past the last row, broken data).
  // The pointer stays valid until the next call.
  virtual const uint8_t* GetScanline(int row) { return ReadRowByRule(row); }

  // Encoded bytes consumed so far.
  virtual uint32_t GetSrcOffset() = 0;

  int GetRowsDecoded() const { return rowsDecoded_; }

 protected:
  // Resets the decoder to the first row of its data; false when it cannot.
  virtual bool v_Rewind() = 0;
  // Decodes the next row into the decoder's buffer; null when there is none.
  virtual const uint8_t* v_GetNextLine() = 0;

  // Rewinds and counts zero rows decoded; on failure the decoder gives no rows.
  bool Restart();

  // The row rule above.
  const uint8_t* ReadRowByRule(int row);

  // Rows decoded since the last restart; -1 before a successful Create.
  int rowsDecoded_ = -1;

 private:
  const uint8_t* DecodeOneRow();

  const uint8_t* lastRow_ = nullptr;
};

}  // namespace vz

#endif
