#ifndef VZ_ENGINE_PAGE_IMAGE_OBJECT_H
#define VZ_ENGINE_PAGE_IMAGE_OBJECT_H

// An image XObject or inline image as content parsing finds it: the
// descriptor of its stream, shared per document for XObjects, and the image
// object that draws it through a matrix.

#include <cstdint>

#include "engine/core/geometry/matrix.h"
#include "engine/page/page_object.h"

namespace vz {

class Document;
class ImageLoader;
class PdfDictionary;
class PdfStream;

// Counted: whoever makes one holds the first reference (the document's cache,
// or the caller of an uncached DocPageData::GetImage), every image object that
// draws it holds one more, and the last Release frees it. So a descriptor that
// two objects share is freed once, after both.
class ImageDescriptor {
 public:
  explicit ImageDescriptor(Document* document) : document_(document) {}
  // Destroys the stream only when it was handed over (an inline image's).
  // Holders call Release; deleting directly is for a descriptor never shared.
  ~ImageDescriptor();
  ImageDescriptor(const ImageDescriptor&) = delete;
  ImageDescriptor& operator=(const ImageDescriptor&) = delete;

  void Retain() { ++refs_; }
  // Drops one reference; the last one deletes the descriptor. Null: nothing.
  static void Release(ImageDescriptor* descriptor);

  // Reads the sizes, the mask flag (no ColorSpace, or ImageMask nonzero)
  // and /OC. ownsStream: the descriptor destroys the stream when it goes;
  // never for a stream that its container or the document owns.
  void Init(PdfStream* stream, bool ownsStream = false);

  PdfStream* GetStream() const { return stream_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetWidth() const { return width_; }
  bool IsMask() const { return mask_; }
  Document* GetDocument() const { return document_; }
  const PdfDictionary* GetOC() const { return oc_; }

  // A new loader of the image (with its "Mask" or "SMask" when loadMasks), or
  // null when it does not load. The caller deletes it.
  ImageLoader* CreateLoader(bool loadMasks) const;

 private:
  int32_t refs_ = 1;
  PdfStream* stream_ = nullptr;
  int32_t height_ = 0;
  int32_t width_ = 0;
  bool mask_ = false;
  Document* document_;
  const PdfDictionary* oc_ = nullptr;
  bool ownsStream_ = false;
};

// Releases a reference held for a scope (with ScopedOwner).
struct ImageDescriptorReleaser {
  void operator()(ImageDescriptor* descriptor) const { ImageDescriptor::Release(descriptor); }
};

class ImageObject : public PageObject {
 public:
  ImageObject() : PageObject(PageObjectKind::Image) {}
  // Releases its reference to the descriptor.
  ~ImageObject() override;

  // owned: the caller's own reference (an uncached descriptor just made)
  // passes to this object; otherwise the object takes a reference of its own,
  // so a descriptor shared with other objects or cached by the document stays
  // until its last holder lets go.
  void SetDescriptor(ImageDescriptor* descriptor, bool owned);
  ImageDescriptor* GetDescriptor() const { return descriptor_; }

  // The unit square mapped by the image matrix.
  void CalcBoundingBox();

  Matrix matrix;

 private:
  ImageDescriptor* descriptor_ = nullptr;
};

}  // namespace vz

#endif
