/*
 * Owns the caches kept between renders: each map holds plain pointers, so the destructors delete
 * the values before they empty the map. Type 3 caches are made on first request, while image
 * entries take over the bitmaps handed to them.
 */
#include "engine/render/render_caches.h"

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/render/type3_glyph_cache.h"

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

DocRenderData::DocRenderData() : type3Caches_(kNodesPerBlock) {}

DocRenderData::~DocRenderData() {
  Position position = type3Caches_.GetStartPosition();
  uint32_t key;
  Type3GlyphCache* cache;
  while (type3Caches_.GetNextAssoc(position, key, cache)) Delete(cache);
  type3Caches_.RemoveAll();
}

Type3GlyphCache* DocRenderData::GetType3Cache(Type3Font* font) {
  if (!font) return nullptr;
  uint32_t key = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(font));
  // Two fonts can share their low 32 bits, so the font itself is compared: 0x100001000 and
  // 0x200001000 both start at key 0x1000, and the second one asked for lands on 0x1001 if that is
  // free.
  for (;; ++key) {
    Type3GlyphCache* cache = type3Caches_.GetValue(key);
    if (!cache) break;
    if (cache->GetFont() == font) return cache;
  }
  OwnedNew<Type3GlyphCache> made(New<Type3GlyphCache>(font));
  // Ownership passes to the map only when SetAt succeeds, hence Release comes last.
  if (!made || !type3Caches_.SetAt(key, made.Get())) return nullptr;
  return made.Release();
}

void ImageCacheEntry::SetBitmap(BitmapSource* bitmap) {
  // Without this test, setting the same bitmap again would delete it and keep the dead pointer.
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
