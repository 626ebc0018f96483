#ifndef VZ_ENGINE_PAGE_MESH_BBOX_H
#define VZ_ENGINE_PAGE_MESH_BBOX_H

// The box of a mesh shading's points, for the sh operator to bound what it
// paints.

#include <cstdint>

#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"

namespace vz {

class ColorSpace;
class PdfFunction;
class PdfObject;

// The box of every point of the mesh (ShadingType 4 to 7) mapped through the
// matrix; the zero rectangle mapped through it when the mesh has no whole
// record, does not load or is of another type.
FloatRect GetMeshBBox(const PdfObject* shadingStream, int32_t shadingType, const Matrix& matrix,
                      const PdfFunction* const* functions, int32_t functionCount,
                      const ColorSpace* colorSpace);

}  // namespace vz

#endif
