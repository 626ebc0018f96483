// JPX and JBIG2 images, decoded whole through their codec modules. Both slots
// hold null modules in this system, so such images fail to load cleanly.

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_access.h"
#include "engine/page/image_loader.h"

namespace vz {

namespace {

using OwnedBitmap = ScopedOwner<Bitmap, EngineDeleter>;

}  // namespace

bool ImageLoader::DecodeJpxImage() {
  ModuleManager* modules = GetModuleManager();
  JpxModule* jpx = modules ? modules->GetJpxModule() : nullptr;
  if (!jpx || !jpx->IsAvailable()) return false;
  void* decoder = jpx->CreateDecoder(access_->GetData(), access_->GetSize());
  if (!decoder) return false;
  uint32_t width = 0, height = 0, components = 0;
  jpx->GetInfo(decoder, &width, &height, &components);
  // Rows are read at the dictionary's size, so the data must agree with it;
  // without a space of its own only grey and B, G, R rows can be shown.
  const bool fits = width == static_cast<uint32_t>(width_) &&
                    height == static_cast<uint32_t>(height_) &&
                    (colorSpace_ ? static_cast<uint32_t>(params_.components) == components
                                 : components == 1 || components == 3);
  OwnedBitmap bitmap(fits ? New<Bitmap>() : nullptr);
  const BitmapFormat format = components == 1   ? BitmapFormat::EightBpp
                              : components == 3 ? BitmapFormat::Rgb
                                                : BitmapFormat::Argb;
  const bool made = bitmap && components <= 4 && bitmap->Create(width_, height_, format);
  if (made) jpx->Decode(decoder, bitmap->GetBuffer(), bitmap->GetPitch());
  jpx->DestroyDecoder(decoder);
  if (!made) return false;

  params_.components = static_cast<int32_t>(components);
  params_.bitsPerComponent = 8;
  params_.rowBytes = static_cast<uint32_t>(width_) * components;
  // The module writes three components as B, G, R.
  if (components == 3 && (!colorSpace_ || colorSpace_->IsPlainRGB())) colorSpace_ = nullptr;
  if (colorSpace_) {
    ReadDecodeArray(params_, dict_->GetArray("Decode"), *colorSpace_);
  } else {
    params_.family = 0;
    params_.defaultDecode = true;
  }
  decodedBitmap_ = bitmap.Release();
  return true;
}

bool ImageLoader::DecodeJbig2Image() {
  ModuleManager* modules = GetModuleManager();
  Jbig2Module* jbig2 = modules ? modules->GetJbig2Module() : nullptr;
  if (!jbig2 || !jbig2->IsAvailable() || params_.BitsPerPixel() != 1) return false;
  StreamAccess globals;
  const PdfDictionary* filterParams = access_->GetImageParams();
  if (const PdfStream* globalStream = filterParams ? filterParams->GetStream("JBIG2Globals") : nullptr) {
    globals.LoadAllData(globalStream);
  }
  OwnedBitmap bitmap(New<Bitmap>());
  if (!bitmap || !bitmap->Create(width_, height_,
                                 params_.imageMask ? BitmapFormat::Mask1 : BitmapFormat::OneBpp)) {
    return false;
  }
  if (jbig2->Decode(access_->GetData(), access_->GetSize(), globals.GetData(), globals.GetSize(),
                    width_, height_, bitmap->GetBuffer(), bitmap->GetPitch()) <= 0) {
    return false;
  }
  decodedBitmap_ = bitmap.Release();
  return true;
}

}  // namespace vz
