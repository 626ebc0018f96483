#include "engine/render/tiling_render.h"

namespace vz {

// Tiling patterns are not drawn yet: their area is left empty.
void DrawTilingPattern(RenderStatus*, TilingPattern*, const PathObject*, bool) {}

}  // namespace vz
