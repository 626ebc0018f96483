#ifndef VZ_ENGINE_CORE_CODEC_DECODE_FILTERS_H
#define VZ_ENGINE_CORE_CODEC_DECODE_FILTERS_H

// Decodes the whole (decrypted) data of a stream through the filters its
// dictionary names in "Filter" and "DecodeParms".

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/codec/stream_decoders.h"

namespace vz {

class PdfDictionary;

// Runs the byte-producing filters (Flate, LZW, ASCII85, ASCIIHex, RunLength,
// with their predictors) in order. An image filter (DCT, CCITT fax, JBIG2,
// JPX) or an unknown name stops the chain: the bytes decoded so far come back
// with that filter's name ("DCT" and "CCF" given their long names) and its
// parameters (borrowed from the document). In image mode a lone FlateDecode
// without parameters comes back undecoded, for row-by-row inflating.
//
// On success out is either data itself (nothing was decoded) or a new block
// that passes to the caller (MemFree). False when "Filter" is neither a name
// nor an array, or the data cannot be decoded; the out-values are then left
// as they are. The input is never freed here.
//
// The filters together produce at most outputLimit bytes: a stage whose
// output reaches what is left is cut there, and the chain ends with what it
// has (as truncated data ends). outputUsed, when given, receives the bytes
// all stages produced.
bool DecodeFilters(const uint8_t* data, uint32_t size, const PdfDictionary* dict,
                   uint32_t expectedSize, bool imageMode, uint8_t*& out, uint32_t& outSize,
                   ByteString& imageFilter, PdfDictionary*& imageParams,
                   uint32_t outputLimit = kMaxDecodedSize, uint32_t* outputUsed = nullptr);

// "Predictor" (0 when missing), "EarlyChange" (1), "Colors" (1),
// "BitsPerComponent" (8), "Columns" (1); a default applies only to a missing
// key, a present value that is not a number counts as 0.
FlateLzwParams ReadFlateLzwParams(const PdfDictionary* params);

// DecodeFlateLzwWithParams with the parameters read from the dictionary (or
// none without one).
int DecodeFlateLzw(bool useLzw, const uint8_t* data, uint32_t size, const PdfDictionary* params,
                   uint32_t expectedSize, uint8_t** out, uint32_t* outSize,
                   uint32_t outputLimit = kMaxDecodedSize);

}  // namespace vz

#endif
