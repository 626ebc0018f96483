#ifndef VZ_ENGINE_PAGE_PAUSE_HANDLER_H
#define VZ_ENGINE_PAGE_PAUSE_HANDLER_H

// What long-running work (content parsing, rendering) asks between two steps,
// and how such work reports where it stands.

#include <cstdint>

namespace vz {

class PauseHandler {
 public:
  // Nonzero: stop now and return; the work resumes on the next call.
  virtual int32_t NeedToPauseNow() = 0;

 protected:
  ~PauseHandler() = default;
};

enum class ProgressiveStatus : int32_t {
  Ready = 0,          // not started
  ToBeContinued = 1,  // started, more to do
  Done = 2,
  Failed = 3,  // refused or failed
};

}  // namespace vz

#endif
