#ifndef VZ_ENGINE_RENDER_IMAGE_RENDER_H
#define VZ_ENGINE_RENDER_IMAGE_RENDER_H

// Drawing image objects and inline-image groups for the page walk: from an
// image stream to device pixels, stretched when the image stays upright and
// transformed otherwise, with stencil masks painted in the fill colour.

#include <cstdint>

#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"
#include "engine/page/blend_mode.h"

namespace vz {

class Bitmap;
class Document;
class BitmapSource;
class ColorSpace;
class ImageCacheEntry;
class ImageObject;
class InlineImageGroup;
class PageRenderCache;
class PdfStream;
class RenderStatus;

// Both answer 1.
int32_t RenderImageObject(RenderStatus* status, const ImageObject* image);
int32_t RenderImageGroup(RenderStatus* status, const InlineImageGroup* group);

// Places a bitmap source through matrix (the unit square onto the device).
// Mask sources are painted in argb; others are drawn at alpha 0..255. flags:
// a StretchFlags value.
void DrawBitmap(RenderStatus* status, BitmapSource* source, uint32_t argb, int alpha,
                const Matrix& matrix, int flags);
// Paints only the coverage of a bitmap source placed through matrix (a mask
// as it is, another source's alpha) in argb, as an alpha soft mask's group
// draws an image.
void DrawBitmapShape(RenderStatus* status, BitmapSource* source, uint32_t argb, const Matrix& m,
                     int flags);
// Puts a device-aligned bitmap or mask on the device at (left, top).
void CompositeToDevice(RenderStatus* status, Bitmap* bitmap, int left, int top, uint32_t argb,
                       int alpha, BlendMode blendMode);

// The pixels of one draw of an image: borrowed from the page's cache, or
// owned by the draw.
struct LoadedImage {
  BitmapSource* source = nullptr;
  ImageCacheEntry* cacheEntry = nullptr;
};
// True when a source was obtained.
bool LoadImageSource(LoadedImage& loaded, const ImageObject* image, PageRenderCache* pageCache);
// Deletes a source the draw owns.
void ReleaseImageSource(LoadedImage& loaded);

// The page cache's entry of the stream, made on first request; null without
// memory.
ImageCacheEntry* ImageCache(PageRenderCache* pageCache, Document* document, PdfStream* stream);
// The entry's source, decoded on first request; null when the image does not
// load (nothing is stored then).
BitmapSource* GetCachedImage(ImageCacheEntry* entry);

// A new Rgb bitmap of the visible part of an upright 8-bit image without
// masks, sampled straight from its data, with its device corner; null when
// the image does not qualify or nothing is visible.
Bitmap* DirectImageLoader(const ImageObject* image, const Matrix& matrix, const IntRect& clip,
                          int& left, int& top);
// Whether the direct road converts this family: the device and calibrated
// grey, RGB and CMYK spaces, and Indexed over one of them.
bool IsDirectColorSpace(const ColorSpace* space);

}  // namespace vz

#endif
