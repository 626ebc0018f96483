#ifndef VZ_ENGINE_RENDER_TILING_RENDER_H
#define VZ_ENGINE_RENDER_TILING_RENDER_H

// Tiling patterns: the cell's content repeated over an object's outline.

namespace vz {

class Bitmap;
class Document;
class Matrix;
class PageRenderCache;
class PathObject;
class RenderStatus;
class TilingPattern;

// The cell's content rendered once into a width x height bitmap (ARGB for a
// coloured pattern, a Mask8 coverage mask for an uncoloured one) whose edges
// are those of the cell's BBox on the device. Null without memory or cell.
Bitmap* RenderPatternCell(Document* document, PageRenderCache* pageCache,
                          const TilingPattern* pattern, const Matrix& statusMatrix, int width,
                          int height);
void DrawTilingPattern(RenderStatus* status, TilingPattern* pattern, const PathObject* object,
                       bool stroke);

}  // namespace vz

#endif
