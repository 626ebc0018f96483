#ifndef VZ_ENGINE_RENDER_PROGRESSIVE_RENDERER_H
#define VZ_ENGINE_RENDER_PROGRESSIVE_RENDERER_H

// Draws a render context in slices: as many objects as the pause handler
// allows, then it keeps its place and continues on the next call. The handler
// is asked after every image, shading and form and after every 100 other
// drawn objects; the object under way is finished first, except a tiling fill
// of the layer's own objects, which asks between its tiles and on a pause
// resumes at the next tile in the next slice.

#include <cstdint>

#include "engine/core/geometry/rect.h"
#include "engine/page/pause_handler.h"

namespace vz {

class RenderContext;
class RenderDevice;
class RenderStatus;

class ProgressiveRenderer {
 public:
  // Objects drawn between two questions to the pause handler when none of
  // them is an image, shading or form.
  static constexpr int32_t kObjectsPerPauseCheck = 100;

  ProgressiveRenderer() = default;
  ~ProgressiveRenderer() { Clear(); }
  ProgressiveRenderer(const ProgressiveRenderer&) = delete;
  ProgressiveRenderer& operator=(const ProgressiveRenderer&) = delete;

  // Only from Ready and with both a context and a device; otherwise Failed.
  void Start(RenderContext* context, RenderDevice* device, PauseHandler* pause);
  // Nothing unless ToBeContinued; Done after the last layer.
  void Continue(PauseHandler* pause);
  // Back to Ready from any state.
  void Clear();

  ProgressiveStatus GetStatus() const { return status_; }

 private:
  // Ends the layer under way: its status goes and the device state saved
  // for it is restored.
  void FinishLayer();

  ProgressiveStatus status_ = ProgressiveStatus::Ready;
  RenderContext* context_ = nullptr;
  RenderDevice* device_ = nullptr;
  RenderStatus* renderStatus_ = nullptr;  // null between layers
  FloatRect layerClipBox_;                // content space of the current layer
  int32_t layerIndex_ = 0;
  int32_t objectIndex_ = 0;  // nodes of the layer's list passed
};

}  // namespace vz

#endif
