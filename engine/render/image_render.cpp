#include "engine/render/image_render.h"

namespace vz {

// Images are not drawn yet.
int32_t RenderImageObject(RenderStatus*, const ImageObject*) { return 1; }
int32_t RenderImageGroup(RenderStatus*, const InlineImageGroup*) { return 1; }

}  // namespace vz
