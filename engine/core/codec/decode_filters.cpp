#include "engine/core/codec/decode_filters.h"

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/codec/decoded_size_hint.h"
#include "engine/core/codec/filter_names.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"

namespace vz {

FlateLzwParams ReadFlateLzwParams(const PdfDictionary* params) {
  FlateLzwParams result;
  if (!params) return result;
  result.predictor = params->GetInteger("Predictor", 0);
  result.earlyChange = params->GetInteger("EarlyChange", 1) ? 1 : 0;
  result.colors = params->GetInteger("Colors", 1);
  result.bitsPerComponent = params->GetInteger("BitsPerComponent", 8);
  result.columns = params->GetInteger("Columns", 1);
  return result;
}

int DecodeFlateLzw(bool useLzw, const uint8_t* data, uint32_t size, const PdfDictionary* params,
                   uint32_t expectedSize, uint8_t** out, uint32_t* outSize, uint32_t outputLimit) {
  if (!params)
    return DecodeFlateLzwWithParams(useLzw, data, size, nullptr, expectedSize, out, outSize,
                                    outputLimit);
  FlateLzwParams values = ReadFlateLzwParams(params);
  return DecodeFlateLzwWithParams(useLzw, data, size, &values, expectedSize, out, outSize,
                                  outputLimit);
}

namespace {

// What a Flate or LZW stage may inflate when left bytes of the budget remain:
// a little more than left, so that a predictor's tag bytes do not cut a row.
uint32_t StageLimit(uint32_t left) {
  const uint64_t limit = uint64_t{left} + left / 64 + 1;
  return limit < kMaxDecodedSize ? static_cast<uint32_t>(limit) : kMaxDecodedSize;
}

enum class FilterKind { Flate, Lzw, Ascii85, AsciiHex, RunLength, Image };

// An image filter or an unknown name ends the chain; imageName then takes the
// full name of a known filter, or the name as it stands.
FilterKind ClassifyFilter(const ByteString& name, ByteString* imageName) {
  const FilterId filter = LookUpFilter(name.AsView());
  switch (filter) {
    case FilterId::Flate:
      return FilterKind::Flate;
    case FilterId::Lzw:
      return FilterKind::Lzw;
    case FilterId::Ascii85:
      return FilterKind::Ascii85;
    case FilterId::AsciiHex:
      return FilterKind::AsciiHex;
    case FilterId::RunLength:
      return FilterKind::RunLength;
    case FilterId::Unknown:
      *imageName = name;
      return FilterKind::Image;
    default:
      *imageName = FullFilterName(filter);
      return FilterKind::Image;
  }
}

// The filter's name and parameters at position index of the list.
struct FilterList {
  const PdfArray* names = nullptr;    // "Filter" as an array, or null
  const PdfObject* single = nullptr;  // "Filter" as a name
  const PdfArray* paramArray = nullptr;
  PdfDictionary* singleParams = nullptr;
  int32_t count = 0;

  ByteString NameAt(int32_t index) const {
    return names ? names->GetString(index) : single->GetString();
  }
  PdfDictionary* ParamsAt(int32_t index) const {
    if (names) return paramArray ? paramArray->GetDict(index) : nullptr;
    return singleParams;
  }
};

}  // namespace

bool DecodeFilters(const uint8_t* data, uint32_t size, const PdfDictionary* dict,
                   uint32_t expectedSize, bool imageMode, uint8_t*& out, uint32_t& outSize,
                   ByteString& imageFilter, PdfDictionary*& imageParams, uint32_t outputLimit,
                   uint32_t* outputUsed) {
  if (outputUsed) *outputUsed = 0;
  if (!dict) return false;
  if (!data) size = 0;
  const PdfObject* filter = dict->GetElementValue("Filter");
  if (!filter) return false;
  FilterList list;
  if (filter->IsArray()) {
    list.names = filter->AsArray();
    list.count = list.names->GetCount();
    const PdfObject* parms = dict->GetElementValue("DecodeParms");
    list.paramArray = parms && parms->IsArray() ? parms->AsArray() : nullptr;
  } else if (filter->IsName()) {
    list.single = filter;
    list.count = 1;
    list.singleParams = dict->GetDict("DecodeParms");
  } else {
    return false;
  }
  if (list.count != 1) expectedSize = 0;

  // Only the full name: an abbreviated Flate is inflated here.
  if (imageMode && list.count == 1 && !list.ParamsAt(0) && list.NameAt(0) == "FlateDecode") {
    out = const_cast<uint8_t*>(data);
    outSize = size;
    imageFilter = "FlateDecode";
    imageParams = nullptr;
    return true;
  }

  // A lone filter without the caller's figure takes the dictionary's, so that
  // its output is allocated once.
  if (list.count == 1 && !expectedSize) expectedSize = DecodedSizeHint(dict, list.ParamsAt(0));

  // The current bytes: the caller's input, or a block of ours.
  const uint8_t* current = data;
  uint32_t currentSize = size;
  OwnedBytes owned;
  ByteString stopName;
  PdfDictionary* stopParams = nullptr;
  uint32_t used = 0;
  for (int32_t i = 0; i < list.count; ++i) {
    if (used >= outputLimit) {
      // Nothing is left to decode into: the data ends here.
      currentSize = 0;
      break;
    }
    ByteString name = list.NameAt(i);
    PdfDictionary* params = list.ParamsAt(i);
    FilterKind kind = ClassifyFilter(name, &stopName);
    if (kind == FilterKind::Image) {
      stopParams = params;
      break;
    }
    uint8_t* next = nullptr;
    uint32_t nextSize = 0;
    int result = -1;
    switch (kind) {
      case FilterKind::Flate:
      case FilterKind::Lzw:
        // The predictor's tag bytes make the raw rows a little longer than
        // the output: the decoder stops once the rest of the budget is passed.
        result = DecodeFlateLzw(kind == FilterKind::Lzw, current, currentSize, params, expectedSize,
                                &next, &nextSize, StageLimit(outputLimit - used));
        break;
      case FilterKind::Ascii85:
        result = Ascii85Decode(current, currentSize, &next, &nextSize);
        break;
      case FilterKind::AsciiHex:
        result = HexDecode(current, currentSize, &next, &nextSize);
        break;
      case FilterKind::RunLength:
        result = RunLengthDecode(current, currentSize, &next, &nextSize);
        break;
      case FilterKind::Image:
        break;
    }
    if (result < 0) return false;
    owned.Reset(next);
    current = next;
    currentSize = nextSize;
    // The budget ends the data; the stages after it get nothing to decode.
    const uint32_t left = outputLimit - used;
    if (currentSize > left) {
      currentSize = left;
      used = outputLimit;
      break;
    }
    used += currentSize;
  }
  if (outputUsed) *outputUsed = used;
  out = owned.Get() ? owned.Release() : const_cast<uint8_t*>(data);
  outSize = currentSize;
  imageFilter = stopName;
  imageParams = stopName.IsEmpty() ? nullptr : stopParams;
  return true;
}

}  // namespace vz
