#ifndef VZ_ENGINE_RENDER_PATTERN_RENDER_H
#define VZ_ENGINE_RENDER_PATTERN_RENDER_H

// Painting paths whose fill or stroke colour is a pattern.

#include <cstdint>

namespace vz {

class ColorValue;
class PathObject;
class RenderStatus;
class ShadingPattern;

// The first step of drawing a path: fills and strokes in a pattern colour
// are painted here (a plain fill under a pattern stroke too, before it), and
// the fill mode (stroke flag) of what was painted is cleared so that the path
// drawer paints only what is left.
void DrawPathPatterns(RenderStatus* status, const PathObject* path, int32_t& fillMode,
                      bool& stroke);
// Paints the object's area (its stroke with stroke) with the colour's
// pattern; nothing without one.
void DrawPatternFill(RenderStatus* status, const PathObject* object, const ColorValue& color,
                     bool stroke);
// The shading clipped to the object's outline. The device clip is the same
// afterwards as before.
void DrawShadingPattern(RenderStatus* status, ShadingPattern* pattern, const PathObject* object,
                        bool stroke);

}  // namespace vz

#endif
