#ifndef VZ_ENGINE_PAGE_IMAGE_GLYPH_H
#define VZ_ENGINE_PAGE_IMAGE_GLYPH_H

// An uncoloured Type 3 glyph that is one image and nothing else is kept as
// that image's bitmap, so that text drawing can treat it as a mask.

namespace vz {

class Bitmap;
class Matrix;
class PageObject;

// The decoded bitmap of a lone image object (an image XObject, or an inline
// image drawn once) with its matrix; null for any other object, or when the
// image cannot be decoded. The caller owns the bitmap.
Bitmap* TakeImageGlyphBitmap(PageObject* object, Matrix& matrix);

}  // namespace vz

#endif
