#ifndef VZ_ENGINE_RENDER_TEXT_DRAWING_H
#define VZ_ENGINE_RENDER_TEXT_DRAWING_H

// Drawing shown strings onto a render device: as glyph masks composited in one
// pass (DrawNormalText), or as glyph outlines filled, stroked or collected for
// a clip (DrawTextPath). codes has count entries (-1 for kerning entries),
// positions count - 1 (see TextObject); matrices map text space on.

#include <cstdint>

namespace vz {

class Font;
class GraphState;
class Matrix;
class PathData;
class RenderDevice;
class RenderOptions;

// Text larger than this many device pixels per em is filled as outlines.
constexpr float kLargeTextPixels = 50;

// Fills the text in fillArgb: masks of the anti-alias mode the device and the
// options allow, or outlines for large text. matrix maps text space to device
// pixels (null: the identity). False only when an outline fill failed.
bool DrawNormalText(RenderDevice* device, int32_t count, const int32_t* codes,
                    const float* positions, Font* font, float fontSize, const Matrix* matrix,
                    uint32_t fillArgb, const RenderOptions* options);

// Fills (non-zero rule) and strokes the glyph outlines mapped by textToUser,
// through userToDevice and the graph state, for the colours that are not 0;
// with a clip path, appends the outlines in device space to it. False when a
// device path operation fails.
bool DrawTextPath(RenderDevice* device, int32_t count, const int32_t* codes,
                  const float* positions, Font* font, float fontSize, const Matrix* textToUser,
                  const Matrix* userToDevice, const GraphState* graphState, uint32_t fillArgb,
                  uint32_t strokeArgb, PathData* clipPath);

}  // namespace vz

#endif
