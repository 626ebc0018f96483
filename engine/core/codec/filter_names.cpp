/*
 * Turns filter names into FilterId values and back by walking one small table, and tells which ids
 * yield image samples. Both lookups read the same rows, so a new filter needs a row here, plus a
 * place in IsImageFilter if it makes samples.
 */
#include "engine/core/codec/filter_names.h"

namespace vz {

namespace {

struct FilterName {
  FilterId filter;
  const char* full;
  const char* abbreviation;  // null when the standard gives none
};

const FilterName kFilterNames[] = {
    {FilterId::AsciiHex, "ASCIIHexDecode", "AHx"},
    {FilterId::Ascii85, "ASCII85Decode", "A85"},
    {FilterId::Lzw, "LZWDecode", "LZW"},
    {FilterId::Flate, "FlateDecode", "Fl"},
    {FilterId::RunLength, "RunLengthDecode", "RL"},
    {FilterId::CcittFax, "CCITTFaxDecode", "CCF"},
    {FilterId::Dct, "DCTDecode", "DCT"},
    {FilterId::Jbig2, "JBIG2Decode", nullptr},
    {FilterId::Jpx, "JPXDecode", nullptr},
};

}  // namespace

FilterId LookUpFilter(ByteStringView name) {
  for (const FilterName& entry : kFilterNames) {
    if (name == ByteStringView(entry.full)) return entry.filter;
    // JBIG2 and JPX have a null abbreviation, which must not reach ByteStringView.
    if (entry.abbreviation && name == ByteStringView(entry.abbreviation)) return entry.filter;
  }
  return FilterId::Unknown;
}

const char* FullFilterName(FilterId filter) {
  for (const FilterName& entry : kFilterNames) {
    if (entry.filter == filter) return entry.full;
  }
  // Unknown has no row, so it ends up here; the result is never null.
  return "";
}

bool IsImageFilter(FilterId filter) {
  return filter == FilterId::CcittFax || filter == FilterId::Dct || filter == FilterId::Jbig2 ||
         filter == FilterId::Jpx;
}

}  // namespace vz
