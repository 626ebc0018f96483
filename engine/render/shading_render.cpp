#include "engine/render/shading_render.h"

namespace vz {

// Shadings are not drawn yet.
bool RenderShadingObject(RenderStatus*, const ShadingObject*) { return true; }

}  // namespace vz
