/*
 * Estimates how many bytes a stream will decode to, using nothing but its dictionary and filter
 * parameters. A positive "DL" wins; otherwise an image's geometry is multiplied out. Both figures
 * are capped at kMaxDecodedSize, and 0 means that no estimate could be made.
 */
#include "engine/core/codec/decoded_size_hint.h"

#include "engine/core/codec/decode_filters.h"
#include "engine/core/codec/stream_decoders.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"

namespace vz {
namespace {

// Components of a colour space given as a name or an array; 0 when unknown.
int ColorComponents(const PdfDictionary* dict) {
  // Indexed and Separation have one component per pixel, a palette index or a tint. ICCBased works
  // only as an array, since the count is the "N" of the profile stream in its second element.
  const PdfObject* space = dict->GetElementValue("ColorSpace");
  if (!space) return 0;
  ByteString family;
  const PdfArray* array = space->IsArray() ? space->AsArray() : nullptr;
  family = array ? array->GetString(0) : space->GetString();
  if (family == "DeviceGray" || family == "G" || family == "CalGray" || family == "Indexed" ||
      family == "I" || family == "Separation")
    return 1;
  if (family == "DeviceRGB" || family == "RGB" || family == "CalRGB" || family == "Lab") return 3;
  if (family == "DeviceCMYK" || family == "CMYK") return 4;
  if (family == "ICCBased" && array) {
    const PdfStream* profile = array->GetStream(1);
    const PdfDictionary* profileDict = profile ? profile->GetDict() : nullptr;
    const int n = profileDict ? profileDict->GetInteger("N") : 0;
    return n >= 1 && n <= 4 ? n : 0;
  }
  return 0;
}

uint32_t ImageSizeHint(const PdfDictionary* dict, const PdfDictionary* params) {
  if (dict->GetString("Subtype") != "Image") return 0;
  const int32_t width = dict->GetInteger("Width");
  const int32_t height = dict->GetInteger("Height");
  if (width <= 0 || height <= 0) return 0;
  const bool mask = dict->GetInteger("ImageMask") != 0;
  // A mask is one bit per pixel, whatever depth or colour space the dictionary also gives.
  const int32_t bits = mask ? 1 : dict->GetInteger("BitsPerComponent", 8);
  const int components = mask ? 1 : ColorComponents(dict);
  if (bits <= 0 || bits > 16 || components == 0) return 0;

  // Rows end on a byte boundary: 10 pixels of 1 component at 1 bit give (10 + 7) / 8 = 2 bytes.
  uint64_t rowBytes = (static_cast<uint64_t>(width) * components * bits + 7) / 8;
  const FlateLzwParams predictor = ReadFlateLzwParams(params);
  // Values from 10 up are the PNG predictors. The inflated data then has a tag byte before each
  // row, and the row length follows from params rather than from the image's own width and depth.
  if (params && predictor.predictor >= 10) {
    uint32_t predictedRow = 0, pixelBytes = 0;
    if (!PredictorRowGeometry(predictor.colors, predictor.bitsPerComponent, predictor.columns,
                              &predictedRow, &pixelBytes))
      return 0;
    rowBytes = static_cast<uint64_t>(predictedRow) + 1;
  }
  const uint64_t total = rowBytes * static_cast<uint64_t>(height);
  return total > kMaxDecodedSize ? kMaxDecodedSize : static_cast<uint32_t>(total);
}

}  // namespace

uint32_t DecodedSizeHint(const PdfDictionary* dict, const PdfDictionary* params) {
  if (!dict) return 0;
  const int32_t announced = dict->GetInteger("DL");
  if (announced > 0)
    return static_cast<uint32_t>(announced) > kMaxDecodedSize ? kMaxDecodedSize
                                                               : static_cast<uint32_t>(announced);
  return ImageSizeHint(dict, params);
}

}  // namespace vz
