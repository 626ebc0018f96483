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
class PdfDictionary;
class PdfStream;

class ImageDescriptor {
 public:
  explicit ImageDescriptor(Document* document) : document_(document) {}
  // Destroys the stream only when it was handed over (an inline image's).
  ~ImageDescriptor();
  ImageDescriptor(const ImageDescriptor&) = delete;
  ImageDescriptor& operator=(const ImageDescriptor&) = delete;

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

 private:
  PdfStream* stream_ = nullptr;
  int32_t height_ = 0;
  int32_t width_ = 0;
  bool mask_ = false;
  Document* document_;
  const PdfDictionary* oc_ = nullptr;
  bool ownsStream_ = false;
};

class ImageObject : public PageObject {
 public:
  ImageObject() : PageObject(PageObjectKind::Image) {}
  // Deletes the descriptor only when it was given as owned.
  ~ImageObject() override;

  // owned: an uncached descriptor that only this object uses. A cached one
  // belongs to the document and may be shared by many objects.
  void SetDescriptor(ImageDescriptor* descriptor, bool owned);
  ImageDescriptor* GetDescriptor() const { return descriptor_; }

  // The unit square mapped by the image matrix.
  void CalcBoundingBox();

  Matrix matrix;

 private:
  ImageDescriptor* descriptor_ = nullptr;
  bool ownsDescriptor_ = false;
};

}  // namespace vz

#endif
