#ifndef VZ_ENGINE_PAGE_IMAGE_LOADER_H
#define VZ_ENGINE_PAGE_IMAGE_LOADER_H

// A PDF image (an image XObject, an inline image, a Type 3 glyph's image, a
// soft mask's image) as rows of device pixels on demand. The loader holds no
// pixel buffer of its own: each row is decoded through the image's row
// decoder and converted through its colour space when asked for, so a large
// image can be stretched or transformed without existing decoded in memory.
//
// Rows come out in one of these formats, chosen in this order:
//   a colour key or a mask              Argb      B, G, R, A
//   an image mask (stencil)             Mask1     1 = paint
//   bits per component x components 1   OneBpp    sample bits, palette when needed
//   ... from 2 to 8                     EightBpp  one index per pixel, palette when needed
//   ... more than 8                     Rgb       B, G, R
// A row that cannot be decoded (short data, a decoder failure) is white, or
// "nothing painted" for a stencil mask; the load itself has succeeded.

#include <cstdint>

#include "engine/core/bitmap/bitmap.h"
#include "engine/page/color_space.h"
#include "engine/page/image_params.h"

namespace vz {

class Document;
class FlateScanlineDecoder;
class PdfDictionary;
class PdfStream;
class ScanlineDecoder;
class StreamAccess;

class ImageLoader : public BitmapSource {
 public:
  ImageLoader() = default;
  ~ImageLoader() override;

  // Reads the image dictionary, loads the "Mask" or "SMask" image when
  // loadMasks is set, loads the data up to the image filter and makes its row
  // decoder. False for anything that cannot be shown (bad sizes or depth, a
  // colour space that does not load, JPX and JBIG2 without their modules); the
  // caller then deletes the loader. Loads once.
  bool Load(Document* document, const PdfStream* stream, bool loadMasks);

  // The row in the output format, in the loader's own buffer (valid until the
  // next call); rows may be read in any order. Null only before a load or
  // outside 0..height-1.
  uint8_t* GetScanline(int row) override;
  // One destination row of clipWidth pixels of destBpp / 8 bytes each (1, 3
  // or 4; exactly that many are written per pixel, whatever the output format).
  void DownSampleScanline(int row, uint8_t* dest, int destBpp, int destWidth, bool flipX,
                          int clipLeft, int clipWidth) override;

  // What the load found, for the renderer and the tools.
  const ColorSpace* GetColorSpace() const { return colorSpace_; }
  int GetBitsPerComponent() const { return params_.bitsPerComponent; }
  int GetComponents() const { return params_.components; }
  bool IsImageMask() const { return params_.imageMask; }
  bool IsDefaultDecode() const { return params_.defaultDecode; }
  bool HasColorKey() const { return params_.colorKey; }
  // The "Mask" or "SMask" image as coverage at the loader's size (Mask8), or null.
  const Bitmap* GetMask() const { return mask_; }

 private:
  ImageLoader(const ImageLoader&) = delete;
  ImageLoader& operator=(const ImageLoader&) = delete;

  // image_loader_masks.cpp: true when the image was replaced by a copy
  // stretched to its mask's size (the load is then complete).
  bool LoadImageMasks();
  bool LoadMaskImage(const PdfStream* maskStream);
  bool EnlargeToMask(Bitmap* maskBitmap);
  // image_loader.cpp
  bool ReadImageParams();
  bool LoadColorSpace(const PdfObject* object);
  bool CreateImageDecoder();
  bool AllocateRowBuffers(int32_t sourcePitch);
  // image_loader_codecs.cpp: JPX and JBIG2 images, decoded whole.
  bool DecodeJpxImage();
  bool DecodeJbig2Image();
  // image_loader_palette.cpp
  void BuildImagePalette();
  // image_loader_rows.cpp
  const uint8_t* GetSourceRow(int row);
  uint8_t* FillMissingRow();
  void TranslateRow(uint8_t* dest, const uint8_t* src) const;
  uint32_t PackedSample(const uint8_t* src, int x) const;
  uint8_t KeyedAlpha(const uint8_t* src, int x) const;
  // Alpha of Argb output: the colour key, else the mask row in hand.
  uint8_t AlphaAt(const uint8_t* src, int x) const;
  // The output colour of source pixel x as 0xAARRGGBB (alpha for Argb output).
  uint32_t RowPixel(const uint8_t* src, int x) const;
  void ConvertDeepPixel(const uint8_t* src, int x, uint8_t* bgr) const;
  bool RowsConvertWhole() const;

  Document* document_ = nullptr;
  const PdfStream* stream_ = nullptr;
  const PdfDictionary* dict_ = nullptr;
  StreamAccess* access_ = nullptr;

  const ColorSpace* colorSpace_ = nullptr;
  // A space loaded for this loader alone (an inline image's); released with it.
  ColorSpace* ownedColorSpace_ = nullptr;
  ImageParams params_;

  Bitmap* mask_ = nullptr;
  const uint8_t* currentMaskRow_ = nullptr;
  // Output rows: pitch_ bytes, and width * 4 more for Argb output.
  uint8_t* rowBuffer_ = nullptr;
  uint8_t* argbBuffer_ = nullptr;
  // A decoder row shorter than the image's rows is copied here and padded.
  uint8_t* paddedRow_ = nullptr;
  uint32_t decoderRowBytes_ = 0;
  Bitmap* decodedBitmap_ = nullptr;
  ScanlineDecoder* decoder_ = nullptr;
  // decoder_ when it inflates Flate rows, which come even past the data.
  FlateScanlineDecoder* flateDecoder_ = nullptr;
};

}  // namespace vz

#endif
