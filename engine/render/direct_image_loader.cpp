#include "engine/core/bitmap/bitmap.h"
#include "engine/render/image_render.h"

namespace vz {

// Every image takes the general road for now.
Bitmap* DirectImageLoader(const ImageObject*, const Matrix&, const IntRect&, int&, int&) {
  return nullptr;
}

}  // namespace vz
