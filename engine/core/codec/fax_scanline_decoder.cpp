/*
 * Turns CCITT fax data into bitmap rows, one per call. Creation clamps the parameters, allocates
 * two row buffers and ends in Restart. v_GetNextLine decodes into line_ against refLine_, the
 * previous row, and returns line_ itself, so a row's contents last only until the next call. The
 * bit position in input_ carries over between rows, and v_Rewind resets it together with the
 * reference row.
 */
#include "engine/core/codec/fax_scanline_decoder.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_dictionary.h"

namespace vz {

FaxParams FaxReadParams(const PdfDictionary* dict, int width, int height) {
  FaxParams params;
  params.rows = height;
  if (dict) {
    params.k = dict->GetInteger("K");
    params.endOfLine = dict->GetInteger("EndOfLine") != 0;
    params.byteAlign = dict->GetInteger("EncodedByteAlign") != 0;
    params.blackIs1 = dict->GetInteger("BlackIs1") != 0;
    params.columns = dict->GetInteger("Columns", 1728);
    if (params.columns == 0) params.columns = width;
    int rows = dict->GetInteger("Rows");
    if (rows != 0) params.rows = rows;
  }
  FaxClampParams(&params);
  return params;
}

FaxScanlineDecoder::~FaxScanlineDecoder() { FreeLines(); }

void FaxScanlineDecoder::FreeLines() {
  MemFree(line_);
  MemFree(refLine_);
  line_ = nullptr;
  refLine_ = nullptr;
}

bool FaxScanlineDecoder::Create(const uint8_t* data, uint32_t size, int width, int height, int,
                                int, PdfDictionary* params) {
  return CreateWithParams(data, size, FaxReadParams(params, width, height), width);
}

bool FaxScanlineDecoder::CreateWithParams(const uint8_t* data, uint32_t size,
                                          const FaxParams& params, int width) {
  rowsDecoded_ = -1;
  // Lets the same object be created again without leaking the buffers of the earlier call.
  FreeLines();
  params_ = params;
  FaxClampParams(&params_);
  int pixels = params_.columns;
  if (width > pixels) pixels = width < kFaxMaxColumns ? width : kFaxMaxColumns;
  // Rounds up to whole 32-bit words: 1728 pixels take 54 words or 216 bytes, 1729 take 55 or 220.
  rowSize_ = (static_cast<uint32_t>(pixels) + 31) / 32 * 4;
  input_ = FaxInput(data, size);
  input_.FindZeroTail();
  line_ = static_cast<uint8_t*>(MemAlloc(rowSize_));
  refLine_ = static_cast<uint8_t*>(MemAlloc(rowSize_));
  if (!line_ || !refLine_) {
    FreeLines();
    return false;
  }
  std::memset(line_, 0xFF, rowSize_);
  return Restart();
}

void FaxScanlineDecoder::GetInfo(int& width, int& height, int& components, int& bitsPerComponent,
                                 uint32_t& flags) {
  width = params_.columns;
  height = params_.rows;
  components = 1;
  bitsPerComponent = 1;
  flags = 0;
}

uint32_t FaxScanlineDecoder::GetSrcOffset() {
  // A partly read byte counts as used: bit position 9 gives 2.
  uint32_t bytes = input_.pos / 8 + (input_.pos % 8 != 0);
  return bytes < input_.size ? bytes : input_.size;
}

bool FaxScanlineDecoder::v_Rewind() {
  if (!refLine_) return false;
  // The first row has no row above it, so it is decoded against an all-white one.
  std::memset(refLine_, 0xFF, rowSize_);
  input_.pos = 0;
  return true;
}

const uint8_t* FaxScanlineDecoder::v_GetNextLine() {
  if (!line_ || rowsDecoded_ >= params_.rows) return nullptr;
  FaxSkipEOL(&input_);
  if (input_.AtEnd()) return nullptr;
  std::memset(line_, 0xFF, rowSize_);
  // A line that fails to decode is delivered as far as it got.
  FaxDecodeLine(&input_, params_.k, line_, refLine_, params_.columns);
  // Copied before the BlackIs1 inversion, because decoding expects white as 1 in the reference
  // row; one-dimensional data (K of 0) needs no reference.
  if (params_.k != 0) std::memcpy(refLine_, line_, rowSize_);
  if (params_.endOfLine) FaxSkipEOL(&input_);
  if (params_.byteAlign) {
    // Bit position 13 becomes 16, while 16 stays.
    uint32_t aligned = (input_.pos + 7) & ~7u;
    input_.pos = aligned < input_.BitLength() ? aligned : input_.BitLength();
  }
  if (params_.blackIs1) {
    for (uint32_t i = 0; i < rowSize_; ++i) line_[i] = static_cast<uint8_t>(~line_[i]);
  }
  return line_;
}

}  // namespace vz
