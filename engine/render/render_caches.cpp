#include "engine/render/render_caches.h"

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"

namespace vz {

namespace {

void DeleteEntries(TypedPtrMap<ImageCacheEntry>& entries) {
  Position position = entries.GetStartPosition();
  uint32_t key;
  ImageCacheEntry* entry;
  while (entries.GetNextAssoc(position, key, entry)) Delete(entry);
  entries.RemoveAll();
}

}  // namespace

void ImageCacheEntry::SetBitmap(BitmapSource* bitmap) {
  if (bitmap == bitmap_) return;
  ReleaseBitmap();
  bitmap_ = bitmap;
}

void ImageCacheEntry::ReleaseBitmap() {
  Delete(bitmap_);
  bitmap_ = nullptr;
}

PageRenderCache::PageRenderCache(Page* page)
    : page_(page), images_(kNodesPerBlock), others_(kNodesPerBlock), teardown_(kNodesPerBlock) {}

PageRenderCache::~PageRenderCache() {
  DeleteEntries(images_);
  DeleteEntries(others_);
}

}  // namespace vz
