// The "Mask" and "SMask" of an image: a colour key, or a mask image made into
// coverage at the image's size; a small image with a larger soft mask is
// enlarged to the mask's size instead, so the mask keeps its detail.

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/page/image_loader.h"

namespace vz {

namespace {

// Images below this many pixels are enlarged to a larger mask.
constexpr int64_t kMaxEnlargedImagePixels = 1000000;
// ... as long as the enlarged copy stays below this many.
constexpr int64_t kMaxEnlargedMaskPixels = 16 * 1000000;

using OwnedBitmap = ScopedOwner<Bitmap, EngineDeleter>;

}  // namespace

bool ImageLoader::LoadImageMasks() {
  const PdfObject* mask = dict_->GetElementValue("Mask");
  if (mask) {
    if (const PdfArray* key = mask->AsArray()) {
      ReadColorKey(params_, key);
    } else if (const PdfStream* stencil = mask->AsStream()) {
      return LoadMaskImage(stencil);
    }
    return false;
  }
  if (const PdfStream* soft = dict_->GetStream("SMask")) return LoadMaskImage(soft);
  return false;
}

bool ImageLoader::LoadMaskImage(const PdfStream* maskStream) {
  // A mask that is its own image's mask would load for ever.
  if (maskStream == stream_) return false;
  OwnedNew<ImageLoader> maskLoader(New<ImageLoader>());
  if (!maskLoader || !maskLoader->Load(document_, maskStream, false)) return false;
  const int64_t maskPixels =
      static_cast<int64_t>(maskLoader->GetWidth()) * maskLoader->GetHeight();
  const int64_t imagePixels = static_cast<int64_t>(width_) * height_;

  // Coverage at the mask's own size first: every mask format converts to
  // Mask8 (paletted grey by its grey levels), and Mask8 stretches as it is.
  OwnedBitmap coverage(maskLoader->CloneConvert(BitmapFormat::Mask8));
  if (!coverage) return false;
  if (maskPixels > imagePixels && imagePixels < kMaxEnlargedImagePixels &&
      maskPixels <= kMaxEnlargedMaskPixels && EnlargeToMask(coverage.Get())) {
    mask_ = coverage.Release();
    return true;
  }
  if (coverage->GetWidth() != width_ || coverage->GetHeight() != height_) {
    OwnedBitmap fitted(coverage->StretchTo(width_, height_, kStretchSmooth));
    if (!fitted) return false;
    // Smoothed edges of a two-level mask look right only gamma-encoded.
    if (maskLoader->GetBPP() == 1) fitted->ApplyGamma(true);
    coverage.Reset(fitted.Release());
  }
  mask_ = coverage.Release();
  return false;
}

// The image, decoded without masks, stretched to the mask's size; the loader
// then hands out the stretched copy's rows with the mask as alpha.
bool ImageLoader::EnlargeToMask(Bitmap* maskBitmap) {
  OwnedNew<ImageLoader> image(New<ImageLoader>());
  if (!image || !image->Load(document_, stream_, false)) return false;
  const int32_t width = maskBitmap->GetWidth();
  const int32_t height = maskBitmap->GetHeight();
  OwnedBitmap stretched(image->StretchTo(width, height, kStretchSmooth));
  if (!stretched || (stretched->GetBPP() != 8 && stretched->GetBPP() != 24)) return false;
  OwnedBytes rows(static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(stretched->GetPitch()))));
  OwnedBytes argbRow(static_cast<uint8_t*>(MemAllocArray(static_cast<size_t>(width), 4)));
  if (!rows || !argbRow) return false;
  if (stretched->GetPalette()) {
    palette_ = static_cast<uint32_t*>(MemAllocArray(256, sizeof(uint32_t)));
    if (!palette_) return false;
    std::memcpy(palette_, stretched->GetPalette(), 256 * sizeof(uint32_t));
  }

  width_ = params_.width = width;
  height_ = params_.height = height;
  params_.bitsPerComponent = 8;
  params_.components = stretched->GetBPP() / 8;
  params_.imageMask = false;
  params_.colorKey = false;
  params_.defaultDecode = true;
  params_.rowBytes = static_cast<uint32_t>(stretched->GetPitch());
  // The rows are device colours now: B, G, R, or grey or palette indexes.
  colorSpace_ = nullptr;
  params_.family = 0;
  decodedBitmap_ = stretched.Release();
  rowBuffer_ = rows.Release();
  argbBuffer_ = argbRow.Release();
  bpp_ = 32;
  type_ = BitmapType::Alpha;
  pitch_ = width * 4;
  return true;
}

}  // namespace vz
