#include "engine/page/image_loader.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/codec/flate_scanline_decoder.h"
#include "engine/core/codec/scanline_decoder.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_access.h"
#include "engine/page/doc_page_data.h"

namespace vz {

ImageLoader::~ImageLoader() {
  Delete(decoder_);
  Delete(decodedBitmap_);
  Delete(mask_);
  Delete(access_);
  MemFree(rowBuffer_);
  MemFree(argbBuffer_);
  MemFree(paddedRow_);
  ReleaseColorSpace(ownedColorSpace_);
}

bool ImageLoader::Load(Document* document, const PdfStream* stream, bool loadMasks) {
  if (!stream || stream_ || !stream->GetDict()) return false;
  document_ = document;
  stream_ = stream;
  dict_ = stream->GetDict();
  const int32_t width = dict_->GetInteger("Width");
  const int32_t height = dict_->GetInteger("Height");
  if (!IsImageSideValid(width) || !IsImageSideValid(height)) return false;
  width_ = params_.width = width;
  height_ = params_.height = height;

  // A stencil mask paints in the fill colour; it has no mask of its own.
  const bool stencil = dict_->GetInteger("ImageMask") != 0 ||
                       (!dict_->KeyExist("ColorSpace") && GetImageFilterName(dict_) != "JPXDecode");
  if (loadMasks && !stencil && LoadImageMasks()) return true;
  if (!ReadImageParams()) return false;

  access_ = New<StreamAccess>();
  if (!access_) return false;
  const uint32_t expected = params_.rowBytes ? ImageDataSize(params_.rowBytes, height) : 0;
  if (!access_->LoadAllData(stream, false, expected, true)) return false;
  if (!CreateImageDecoder()) return false;

  const int32_t n = params_.BitsPerPixel();
  if (params_.imageMask) {
    bpp_ = 1;
    type_ = BitmapType::Mask;
  } else {
    bpp_ = n == 1 ? 1 : n <= 8 ? 8 : 24;
    type_ = BitmapType::Plain;
  }
  const int64_t pitch = ComputeBitmapPitch(width_, bpp_);
  if (pitch <= 0) return false;
  pitch_ = static_cast<int32_t>(pitch);
  BuildImagePalette();
  return AllocateRowBuffers(pitch_);
}

// The output format's buffers: sourcePitch bytes for the row in the image's
// own format and, with a colour key or a mask, the Argb row beside it.
bool ImageLoader::AllocateRowBuffers(int32_t sourcePitch) {
  rowBuffer_ = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(sourcePitch)));
  if (!rowBuffer_) return false;
  // Rows fill only their own bytes: the padding to the pitch stays zero.
  std::memset(rowBuffer_, 0, static_cast<size_t>(sourcePitch));
  if (!params_.colorKey && !mask_) return true;
  bpp_ = 32;
  type_ = BitmapType::Alpha;
  pitch_ = width_ * 4;
  argbBuffer_ = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(pitch_)));
  return argbBuffer_ != nullptr;
}

bool ImageLoader::LoadColorSpace(const PdfObject* object) {
  // An inline image's dictionary is a copy that goes with its stream: its
  // arrays must not become keys of the document's cache.
  const bool temporary = !stream_->IsIndirect() && !object->IsReference();
  DocPageData* data = temporary ? nullptr : GetDocPageData(document_);
  if (data) {
    colorSpace_ = data->GetColorSpace(document_, object);
  } else {
    ColorSpaceLoadContext context;
    if (temporary) context.SetUncached();
    ColorSpace* space = vz::LoadColorSpace(document_, object, context);
    if (space && !space->IsStock()) ownedColorSpace_ = space;
    colorSpace_ = space;
  }
  return colorSpace_ != nullptr;
}

bool ImageLoader::ReadImageParams() {
  params_.imageMask = dict_->GetInteger("ImageMask") != 0;
  const PdfObject* spaceObject = dict_->GetElement("ColorSpace");
  if (!params_.imageMask && spaceObject) {
    // A space that does not load leaves nothing to decode the samples with.
    if (!LoadColorSpace(spaceObject)) return false;
    params_.family = colorSpace_->GetFamily();
    params_.components = colorSpace_->CountComponents();
    if (params_.family == kColorSpacePattern || params_.components <= 0 ||
        params_.components > kMaxImageComponents) {
      return false;
    }
    int32_t bits = dict_->GetInteger("BitsPerComponent");
    // JPEG data is 8 bits deep whatever the dictionary forgot to say.
    if (!dict_->KeyExist("BitsPerComponent") && GetImageFilterName(dict_) == "DCTDecode") bits = 8;
    if (!IsValidBitsPerComponent(bits)) return false;
    params_.bitsPerComponent = bits;
    ReadDecodeArray(params_, dict_->GetArray("Decode"), *colorSpace_);
    // A key shorter than the components keys nothing.
    if (params_.colorKey && params_.keyCount < params_.components) params_.colorKey = false;
    params_.rowBytes = ImageRowBytes(params_.width, bits, params_.components);
    return params_.rowBytes != 0;
  }
  if (!params_.imageMask && !spaceObject && GetImageFilterName(dict_) == "JPXDecode") {
    // The JPX data brings its own colour; its decoder sets the rest.
    return true;
  }
  params_.imageMask = true;
  params_.bitsPerComponent = 1;
  params_.components = 1;
  params_.colorKey = false;
  const PdfArray* decode = dict_->GetArray("Decode");
  params_.defaultDecode = !(decode && decode->GetCount() > 0 && decode->GetNumber(0) != 0);
  params_.rowBytes = ImageRowBytes(params_.width, 1, 1);
  return params_.rowBytes != 0;
}

bool ImageLoader::CreateImageDecoder() {
  const ByteString& filter = access_->GetImageFilter();
  ModuleManager* modules = GetModuleManager();
  ScanlineDecoder* decoder = nullptr;
  if (filter == "JPXDecode") return DecodeJpxImage();
  if (filter == "JBIG2Decode") return DecodeJbig2Image();
  if (filter == "CCITTFaxDecode") {
    FaxModule* fax = modules ? modules->GetFaxModule() : nullptr;
    decoder = fax ? fax->CreateDecoder() : nullptr;
  } else if (filter == "DCTDecode") {
    JpegModule* jpeg = modules ? modules->GetJpegModule() : nullptr;
    decoder = jpeg ? jpeg->CreateDecoder() : nullptr;
  } else if (filter == "FlateDecode") {
    flateDecoder_ = New<FlateScanlineDecoder>();
    decoder = flateDecoder_;
  } else if (filter.IsEmpty()) {
    // Every filter is decoded already: rows come from the loaded data.
    return true;
  } else {
    // Still encoded in a way nothing here reads: its bytes are no samples.
    return false;
  }
  if (!decoder) return false;
  decoder_ = decoder;
  if (!decoder->Create(access_->GetData(), access_->GetSize(), params_.width, params_.height,
                       params_.components, params_.bitsPerComponent, access_->GetImageParams())) {
    return false;
  }
  // The data may disagree with the dictionary (a JPEG of another size, fax
  // Columns of another width): what the decoder's rows really hold decides how
  // much of each may be read.
  int width = params_.width;
  int height = params_.height;
  int components = params_.components;
  int bits = params_.bitsPerComponent;
  uint32_t flags = 0;
  decoder->GetInfo(width, height, components, bits, flags);
  decoderRowBytes_ = ImageRowBytes(width, bits, components);
  if (decoderRowBytes_ < params_.rowBytes) {
    paddedRow_ = static_cast<uint8_t*>(MemAlloc(params_.rowBytes));
    if (!paddedRow_) return false;
  }
  return true;
}

}  // namespace vz
