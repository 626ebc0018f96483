/*
 * Records what an image stream's dictionary says and shares that record, by reference count, among
 * the objects drawing it. Init comes before CreateLoader, which passes on the stream that Init
 * stored.
 */
#include "engine/page/image_object.h"

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/page/image_loader.h"

namespace vz {

ImageDescriptor::~ImageDescriptor() {
  if (ownsStream_ && stream_) PdfObject::Release(stream_);
}

void ImageDescriptor::Release(ImageDescriptor* descriptor) {
  if (descriptor && --descriptor->refs_ == 0) Delete(descriptor);
}

ImageLoader* ImageDescriptor::CreateLoader(bool loadMasks) const {
  // Owned for the scope: loading may unwind.
  OwnedNew<ImageLoader> loader(New<ImageLoader>());
  // On a failed load the early return leaves the loader with its scope owner, which deletes it.
  if (!loader || !loader->Load(document_, stream_, loadMasks)) return nullptr;
  return loader.Release();
}

void ImageDescriptor::Init(PdfStream* stream, bool ownsStream) {
  stream_ = stream;
  ownsStream_ = ownsStream && stream;
  const PdfDictionary* dict = stream ? stream->GetDict() : nullptr;
  // Without a dictionary the sizes stay 0 and the mask flag false.
  if (!dict) return;
  oc_ = dict->GetDict("OC");
  mask_ = !dict->KeyExist("ColorSpace") || dict->GetInteger("ImageMask") != 0;
  height_ = dict->GetInteger("Height");
  width_ = dict->GetInteger("Width");
}

ImageObject::~ImageObject() { ImageDescriptor::Release(descriptor_); }

void ImageObject::SetDescriptor(ImageDescriptor* descriptor, bool owned) {
  // Retaining before releasing matters when the same descriptor is set again: a count of 1 goes to
  // 2 and back, instead of reaching 0 and freeing it.
  if (descriptor && !owned) descriptor->Retain();
  ImageDescriptor::Release(descriptor_);
  descriptor_ = descriptor;
}

void ImageObject::CalcBoundingBox() {
  float l = 0, r = 1, t = 1, b = 0;
  matrix.TransformBox(l, r, t, b);
  left = l;
  right = r;
  top = t;
  bottom = b;
}

}  // namespace vz
