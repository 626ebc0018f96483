#ifndef VZ_ENGINE_RENDER_SHADING_RENDER_H
#define VZ_ENGINE_RENDER_SHADING_RENDER_H

// Drawing the shading objects of the sh operator for the page walk.

namespace vz {

class RenderStatus;
class ShadingObject;

// True.
bool RenderShadingObject(RenderStatus* status, const ShadingObject* shading);

}  // namespace vz

#endif
