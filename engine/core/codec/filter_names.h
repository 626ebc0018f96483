#ifndef VZ_ENGINE_CORE_CODEC_FILTER_NAMES_H
#define VZ_ENGINE_CORE_CODEC_FILTER_NAMES_H

// The standard filter names of PDF and their abbreviations (the short forms
// that inline images use, accepted in any stream): the one table that both the
// whole-buffer decoders and the push chain look names up in. Names match
// exactly; anything else is an unknown filter.

#include "engine/core/base/byte_string.h"

namespace vz {

enum class FilterId {
  Unknown,
  AsciiHex,   // ASCIIHexDecode, AHx
  Ascii85,    // ASCII85Decode, A85
  Lzw,        // LZWDecode, LZW
  Flate,      // FlateDecode, Fl
  RunLength,  // RunLengthDecode, RL
  CcittFax,   // CCITTFaxDecode, CCF
  Dct,        // DCTDecode, DCT
  Jbig2,      // JBIG2Decode
  Jpx,        // JPXDecode
};

FilterId LookUpFilter(ByteStringView name);

// The full name ("DCTDecode" for both DCTDecode and DCT); empty for Unknown.
const char* FullFilterName(FilterId filter);

// True for the filters that make image samples rather than bytes (DCT, CCITT
// fax, JBIG2, JPX).
bool IsImageFilter(FilterId filter);

}  // namespace vz

#endif
