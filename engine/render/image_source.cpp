// Where the pixels of an image draw come from: a loader made for the draw,
// or for JPX and JBIG2 images (decoded whole, so worth keeping) the page
// cache's entry.

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/page/image_loader.h"
#include "engine/page/image_object.h"
#include "engine/page/image_params.h"
#include "engine/render/image_render.h"
#include "engine/render/render_caches.h"

namespace vz {

namespace {

// Decoded images at least this large stay as their loader, decoding rows on
// demand, rather than a bitmap held by the cache.
constexpr int64_t kStreamingImageBytes = 102400;
// Paletted images smaller than this as Rgb are kept expanded.
constexpr int64_t kExpandedPaletteBytes = 1024;

}  // namespace

ImageCacheEntry* ImageCache(PageRenderCache* pageCache, Document* document, PdfStream* stream) {
  TypedPtrMap<ImageCacheEntry>& entries = pageCache->GetImageEntries();
  ImageCacheEntry* entry = nullptr;
  if (entries.Lookup(stream->GetObjNum(), entry) && entry) return entry;
  entry = New<ImageCacheEntry>(document, stream);
  if (!entry) return nullptr;
  if (!entries.SetAt(stream->GetObjNum(), entry)) {
    Delete(entry);
    return nullptr;
  }
  return entry;
}

BitmapSource* GetCachedImage(ImageCacheEntry* entry) {
  if (entry->GetBitmap()) return entry->GetBitmap();
  ImageLoader* loader = New<ImageLoader>();
  if (!loader) return nullptr;
  if (!loader->Load(entry->GetDocument(), entry->GetStream(), true)) {
    Delete(loader);
    return nullptr;
  }
  const int64_t width = loader->GetWidth(), height = loader->GetHeight();
  BitmapSource* kept = nullptr;
  if (loader->GetFormat() == BitmapFormat::EightBpp && loader->GetPalette() &&
      width * height * 3 < kExpandedPaletteBytes) {
    kept = loader->CloneConvert(BitmapFormat::Rgb);
  } else if (static_cast<int64_t>(loader->GetPitch()) * height >= kStreamingImageBytes) {
    entry->SetBitmap(loader);
    return loader;
  } else {
    kept = loader->Clone();
  }
  Delete(loader);
  if (kept) entry->SetBitmap(kept);
  return kept;
}

bool LoadImageSource(LoadedImage& loaded, const ImageObject* image, PageRenderCache* pageCache) {
  loaded = LoadedImage();
  const ImageDescriptor* descriptor = image->GetDescriptor();
  if (!descriptor || !descriptor->GetStream()) return false;
  PdfStream* stream = descriptor->GetStream();
  const ByteString filter = GetImageFilterName(stream->GetDict());
  // Only a stream of the file has an object number to be cached by.
  if (pageCache && stream->GetObjNum() != 0 &&
      (filter == "JPXDecode" || filter == "JBIG2Decode")) {
    ImageCacheEntry* entry = ImageCache(pageCache, descriptor->GetDocument(), stream);
    if (entry) {
      loaded.source = GetCachedImage(entry);
      loaded.cacheEntry = entry;
      return loaded.source != nullptr;
    }
  }
  loaded.source = descriptor->CreateLoader(true);
  return loaded.source != nullptr;
}

void ReleaseImageSource(LoadedImage& loaded) {
  if (!loaded.cacheEntry) Delete(loaded.source);
  loaded = LoadedImage();
}

}  // namespace vz
