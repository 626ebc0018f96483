#ifndef VZ_ENGINE_RENDER_SOFT_MASK_H
#define VZ_ENGINE_RENDER_SOFT_MASK_H

// Turning a soft-mask dictionary into an 8-bit mask of device pixels.

namespace vz {

class Bitmap;
class Document;
class Matrix;
class PageRenderCache;
class PdfDictionary;
class PdfObject;
struct IntRect;

// A new Mask8 bitmap of the box's size (the caller's), or null. matrix maps
// the mask group's form space to the device.
Bitmap* LoadSoftMask(Document* document, PdfDictionary* resources, PageRenderCache* pageCache,
                     const PdfObject* softMask, const IntRect& box, const Matrix& matrix);

}  // namespace vz

#endif
