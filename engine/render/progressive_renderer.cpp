/*
 * Draws a context's layers object by object and returns when the pause handler asks, keeping its
 * place in a layer index and an object index. Start checks its arguments and runs the first slice
 * through Continue, and later calls to Continue pick up from the two indices. The render status
 * and the saved device state outlive a pause and end with their layer in FinishLayer.
 */
#include "engine/render/progressive_renderer.h"

#include "engine/core/base/memory.h"
#include "engine/page/content_holder.h"
#include "engine/page/page_object.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/render/render_status.h"

namespace vz {

namespace {

bool AsksAfterEach(PageObjectKind kind) {
  return kind == PageObjectKind::Image || kind == PageObjectKind::Shading ||
         kind == PageObjectKind::Form;
}

}  // namespace

void ProgressiveRenderer::Start(RenderContext* context, RenderDevice* device, PauseHandler* pause) {
  if (status_ != ProgressiveStatus::Ready || !context || !device) {
    status_ = ProgressiveStatus::Failed;
    return;
  }
  context_ = context;
  device_ = device;
  layerIndex_ = 0;
  objectIndex_ = 0;
  status_ = ProgressiveStatus::ToBeContinued;
  Continue(pause);
}

void ProgressiveRenderer::Continue(PauseHandler* pause) {
  if (status_ != ProgressiveStatus::ToBeContinued) return;
  for (; layerIndex_ < context_->CountLayers(); ++layerIndex_) {
    const RenderLayer& layer = context_->GetLayer(layerIndex_);
    if (!renderStatus_) {
      renderStatus_ = New<RenderStatus>(context_, device_, &layer.matrix, nullptr, nullptr);
      if (!renderStatus_) {
        // Without memory for the walk the layer is left undrawn.
        objectIndex_ = 0;
        continue;
      }
      // Saved only once the status exists: a layer skipped for want of memory never reaches the
      // restore in FinishLayer, so the two stay paired.
      device_->SaveState();
      layerClipBox_ = GetContentClipBox(device_, layer.matrix);
    }
    renderStatus_->SetPauseHandler(pause);
    // Resuming: the nodes drawn in earlier slices are passed over.
    const PtrList& objects = layer.holder->GetObjectList();
    Position position = objects.GetHeadPosition();
    for (int32_t i = 0; i < objectIndex_ && position; ++i) objects.GetNext(position);
    // Objects outside the clip do not count. With 60 paths, an image and 100 more paths, all
    // inside it, the handler is asked after the image and after the last path.
    int32_t countdown = kObjectsPerPauseCheck;
    while (position) {
      const PageObject* object = static_cast<const PageObject*>(objects.GetNext(position));
      // Counted before the clip test, because resuming steps over list nodes whether they were
      // drawn or not.
      ++objectIndex_;
      if (!BoxMeetsClip(object, layerClipBox_)) continue;
      renderStatus_->SetCurrentObject(object);
      RenderSingleObject(renderStatus_, object);
      if (renderStatus_->TakePause()) {
        // The object stopped part way (a tiling fill between its tiles): the
        // next slice draws it again and it resumes where it stopped.
        --objectIndex_;
        return;
      }
      if (AsksAfterEach(object->GetKind())) {
        // A pause after the layer's last object leaves the layer open; the next slice finds no
        // node left and goes on to FinishLayer.
        if (pause && pause->NeedToPauseNow()) return;
        countdown = kObjectsPerPauseCheck;
      } else if (--countdown == 0) {
        countdown = kObjectsPerPauseCheck;
        if (pause && pause->NeedToPauseNow()) return;
      }
    }
    FinishLayer();
  }
  status_ = ProgressiveStatus::Done;
}

void ProgressiveRenderer::FinishLayer() {
  objectIndex_ = 0;
  Delete(renderStatus_);
  renderStatus_ = nullptr;
  device_->RestoreState();
}

void ProgressiveRenderer::Clear() {
  Delete(renderStatus_);
  renderStatus_ = nullptr;
  status_ = ProgressiveStatus::Ready;
}

}  // namespace vz
