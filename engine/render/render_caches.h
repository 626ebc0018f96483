#ifndef VZ_ENGINE_RENDER_RENDER_CACHES_H
#define VZ_ENGINE_RENDER_RENDER_CACHES_H

// What rendering keeps between renders: per document (and once for fonts of
// no document) the glyph caches of font faces and the Type 3 glyph caches;
// per page the decoded images. The document and the page, which sit lower in
// the engine, reach them only through the render module.

#include "engine/core/container/ptr_map.h"
#include "engine/render/glyph_cache_map.h"

namespace vz {

class BitmapSource;
class Document;
class Page;
class PdfStream;
class Type3Font;
class Type3GlyphCache;

class DocRenderData {
 public:
  static constexpr int32_t kNodesPerBlock = 10;

  DocRenderData();
  // Every cache it holds goes with it.
  ~DocRenderData();
  DocRenderData(const DocRenderData&) = delete;
  DocRenderData& operator=(const DocRenderData&) = delete;

  // The glyph caches of font faces, and those of fonts without a face by
  // their substitute's charset.
  GlyphCacheMap& GetGlyphCaches() { return glyphCaches_; }
  // The image-glyph cache of a Type 3 font, found or made; null without memory.
  Type3GlyphCache* GetType3Cache(Type3Font* font);

 private:
  GlyphCacheMap glyphCaches_;
  // Type 3 font (its pointer's low 32 bits, the next free key when taken) to
  // its glyph cache.
  TypedPtrMap<Type3GlyphCache> type3Caches_;
};

// A decoded image of the page, kept for the page's renders.
class ImageCacheEntry {
 public:
  ImageCacheEntry(Document* document, PdfStream* stream) : document_(document), stream_(stream) {}
  ~ImageCacheEntry() { ReleaseBitmap(); }
  ImageCacheEntry(const ImageCacheEntry&) = delete;
  ImageCacheEntry& operator=(const ImageCacheEntry&) = delete;

  Document* GetDocument() const { return document_; }
  PdfStream* GetStream() const { return stream_; }
  // A decoded bitmap or the loader that decodes it; null until first used.
  BitmapSource* GetBitmap() const { return bitmap_; }
  // Takes the source over (replacing one it had).
  void SetBitmap(BitmapSource* bitmap);
  void ReleaseBitmap();

 private:
  Document* document_;
  PdfStream* stream_;
  BitmapSource* bitmap_ = nullptr;
};

class PageRenderCache {
 public:
  static constexpr int32_t kNodesPerBlock = 10;

  explicit PageRenderCache(Page* page);
  // Every entry it holds goes with it.
  ~PageRenderCache();
  PageRenderCache(const PageRenderCache&) = delete;
  PageRenderCache& operator=(const PageRenderCache&) = delete;

  Page* GetPage() const { return page_; }
  // Image stream (its object number) to its entry; the cache owns the entries.
  TypedPtrMap<ImageCacheEntry>& GetImageEntries() { return images_; }
  // Further cached image entries, also owned.
  TypedPtrMap<ImageCacheEntry>& GetOtherEntries() { return others_; }

 private:
  Page* page_;
  TypedPtrMap<ImageCacheEntry> images_;
  TypedPtrMap<ImageCacheEntry> others_;
  PtrMap teardown_;
};

}  // namespace vz

#endif
