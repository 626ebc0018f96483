#include "engine/render/text_render.h"

namespace vz {

// Text is not drawn yet: objects pass and clips collect no outlines.
bool RenderTextObject(RenderStatus*, const TextObject*, PathData*) { return true; }

}  // namespace vz
