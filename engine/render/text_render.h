#ifndef VZ_ENGINE_RENDER_TEXT_RENDER_H
#define VZ_ENGINE_RENDER_TEXT_RENDER_H

// Drawing text objects for the page walk, and collecting the glyph outlines
// of clipping text.

namespace vz {

class PathData;
class RenderStatus;
class TextObject;

// Draws the object, or with clipPath adds its glyph outlines (in device
// space) to that path without painting. False when a path could not be drawn.
bool RenderTextObject(RenderStatus* status, const TextObject* text, PathData* clipPath);

}  // namespace vz

#endif
