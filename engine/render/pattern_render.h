#ifndef VZ_ENGINE_RENDER_PATTERN_RENDER_H
#define VZ_ENGINE_RENDER_PATTERN_RENDER_H

// Painting paths whose fill or stroke colour is a pattern.

#include <cstdint>

namespace vz {

class PathObject;
class RenderStatus;

// The first step of drawing a path: fills and strokes in a pattern colour
// are painted here, and the fill mode (stroke flag) of what was painted is
// cleared so that the path drawer paints only what is left.
void DrawPathPatterns(RenderStatus* status, const PathObject* path, int32_t& fillMode,
                      bool& stroke);

}  // namespace vz

#endif
