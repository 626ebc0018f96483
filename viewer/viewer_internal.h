#ifndef VZ_VIEWER_VIEWER_INTERNAL_H
#define VZ_VIEWER_VIEWER_INTERNAL_H

// Operations shared by the viewer core's files.

#include <cstdint>

namespace vz {

// Frees the objects of one numbered group held in the viewer state and clears
// their fields; a group may fall through to the next. Other numbers release
// nothing.
void ReleaseRenderGroup(int32_t group);

// The rotated page size in pixels from zoom, resolution and rotation.
void ComputePagePixelSize();
// The scroll limits of a page larger than the view.
void ComputeScrollLimits();

}  // namespace vz

#endif
