#ifndef VZ_ENGINE_RENDER_SHADING_RENDER_H
#define VZ_ENGINE_RENDER_SHADING_RENDER_H

// Drawing shadings: the shading objects of the sh operator for the page walk,
// and the shading-pattern fills. A shading is drawn at reduced resolution
// into an ARGB offscreen that is then stretched onto the device.

#include <cstdint>

#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"

namespace vz {

class Bitmap;
class ColorSpace;
class PdfFunction;
class PdfObject;
class RenderStatus;
class ShadingObject;
class ShadingPattern;
struct MeshVertex;

// What every drawer of one shading type is given. The matrix maps shading
// space to buffer pixels; every pixel drawn carries the alpha byte.
struct ShadingTarget {
  Bitmap* bitmap = nullptr;
  Matrix matrix;
  const PdfObject* shading = nullptr;
  PdfFunction* const* functions = nullptr;
  int32_t functionCount = 0;
  const ColorSpace* colorSpace = nullptr;
  uint32_t alpha = 255;
};

// Draws the loaded shading into the device rectangle clip (device pixels)
// under matrix (shading space to device pixels). In mask mode the result's
// coverage is what counts: its alpha is copied into its red channel.
void DrawShading(RenderStatus* status, ShadingPattern* shading, const Matrix& matrix,
                 const IntRect& clip, uint32_t alpha, bool maskMode);
// True.
bool RenderShadingObject(RenderStatus* status, const ShadingObject* shading);

void DrawFunctionShading(const ShadingTarget& target);
void DrawAxialShading(const ShadingTarget& target);
void DrawRadialShading(const ShadingTarget& target);
void DrawFreeFormShading(const ShadingTarget& target);
void DrawLatticeShading(const ShadingTarget& target);
// Types 6 (Coons) and 7 (tensor product), in patch_shading.cpp.
void DrawPatchShading(bool tensor, const ShadingTarget& target);

// Fills the triangle with colours interpolated between its vertices (x, y in
// buffer pixels; r, g, b 0..1).
void DrawGouraudTriangle(Bitmap* bitmap, uint32_t alpha, const MeshVertex& v0,
                         const MeshVertex& v1, const MeshVertex& v2);

}  // namespace vz

#endif
