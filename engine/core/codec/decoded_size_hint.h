#ifndef VZ_ENGINE_CORE_CODEC_DECODED_SIZE_HINT_H
#define VZ_ENGINE_CORE_CODEC_DECODED_SIZE_HINT_H

// What a stream's own dictionary says about the size of its decoded data, so
// that an inflater can allocate its output once instead of growing it.

#include <cstdint>

namespace vz {

class PdfDictionary;

// The decoded size a stream announces: "DL" when positive, else for an image
// its rows (Height) times its row bytes (from Width, the colour space's
// components and BitsPerComponent; with a PNG predictor the rows of params,
// tag byte included). 0 when the dictionary gives no usable figure. Only a
// hint: the data may hold more or less, and the figure may be hostile.
uint32_t DecodedSizeHint(const PdfDictionary* dict, const PdfDictionary* params);

}  // namespace vz

#endif
