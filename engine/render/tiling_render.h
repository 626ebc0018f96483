#ifndef VZ_ENGINE_RENDER_TILING_RENDER_H
#define VZ_ENGINE_RENDER_TILING_RENDER_H

// Tiling patterns: the cell's content repeated over an object's outline.

namespace vz {

class PathObject;
class RenderStatus;
class TilingPattern;

void DrawTilingPattern(RenderStatus* status, TilingPattern* pattern, const PathObject* object,
                       bool stroke);

}  // namespace vz

#endif
