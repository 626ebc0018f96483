#ifndef VZ_ENGINE_RENDER_IMAGE_RENDER_H
#define VZ_ENGINE_RENDER_IMAGE_RENDER_H

// Drawing image objects and inline-image groups for the page walk.

#include <cstdint>

namespace vz {

class ImageObject;
class InlineImageGroup;
class RenderStatus;

// Both answer 1.
int32_t RenderImageObject(RenderStatus* status, const ImageObject* image);
int32_t RenderImageGroup(RenderStatus* status, const InlineImageGroup* group);

}  // namespace vz

#endif
