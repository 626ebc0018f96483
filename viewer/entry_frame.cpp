#include "viewer/entry_frame.h"

#include "engine/core/base/memory.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

namespace vz {
namespace {

// Thrown by the out-of-memory handler, caught only by RunInFrame.
struct OutOfMemoryExit {};

class FrameScope {
 public:
  FrameScope() { ++g_viewer.frameDepth; }
  ~FrameScope() { --g_viewer.frameDepth; }
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;
};

void TakeOutOfMemoryRoad() {
  // The road runs outside every frame: the host's reportError may shut the core
  // down and start it again, and nothing may unwind through the host.
  FrameSuspension suspension;
  // A library allocation that failed in the abandoned work must not surface later.
  MemRaiseDeferredFailure();
  ViewerCloseDocument();
  const HostServices* host = g_viewer.hostServices;
  if (host && host->reportError) host->reportError(host->userData, ViewerErrorOutOfMemory);
}

}  // namespace

void ViewerOutOfMemoryHandler() {
  if (g_viewer.frameDepth > 0) throw OutOfMemoryExit();
}

bool RunInFrame(void (*invoke)(void* context), void* context) {
  bool failed = false;
  {
    FrameScope frame;
    try {
      invoke(context);
    } catch (const OutOfMemoryExit&) {
      failed = true;
    }
  }
  if (failed) TakeOutOfMemoryRoad();
  return !failed;
}

FrameSuspension::FrameSuspension() : savedDepth_(g_viewer.frameDepth) { g_viewer.frameDepth = 0; }
FrameSuspension::~FrameSuspension() { g_viewer.frameDepth = savedDepth_; }

}  // namespace vz
