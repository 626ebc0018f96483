#ifndef VZ_VIEWER_ENTRY_FRAME_H
#define VZ_VIEWER_ENTRY_FRAME_H

// The entry frame of the viewer core's entry points. An allocation that fails
// while a frame is under way does not return: it unwinds to the innermost frame,
// which closes the document, reports ViewerErrorOutOfMemory to the host once and
// makes the entry point return its failure value. Outside any frame the caller
// simply gets null.

#include <type_traits>

namespace vz {

// The out-of-memory handler that ViewerInit installs in the memory manager.
void ViewerOutOfMemoryHandler();

// Runs invoke(context) inside a frame. True when it completed; false when an
// allocation failed beneath it (the out-of-memory road has then been taken).
bool RunInFrame(void (*invoke)(void* context), void* context);

// Runs body() inside a frame and returns its result, or failureValue when an
// allocation failed beneath it.
template <class Result, class Body>
Result RunFramed(Result failureValue, Body&& body) {
  using Callable = std::remove_reference_t<Body>;
  struct Call {
    Callable* body;
    Result result;
    static void Invoke(void* context) {
      Call* call = static_cast<Call*>(context);
      call->result = (*call->body)();
    }
  };
  Call call{&body, failureValue};
  if (!RunInFrame(&Call::Invoke, &call)) return failureValue;
  return call.result;
}

// The same for entry points without a result.
template <class Body>
void RunFramed(Body&& body) {
  using Callable = std::remove_reference_t<Body>;
  struct Call {
    static void Invoke(void* context) { (*static_cast<Callable*>(context))(); }
  };
  RunInFrame(&Call::Invoke, const_cast<void*>(static_cast<const void*>(&body)));
}

// Takes the code it guards out of every frame under way: allocations inside it
// give null. For start-up, shutdown and the out-of-memory road itself, which may
// run inside a host callback that an exit must not cross.
class FrameSuspension {
 public:
  FrameSuspension();
  ~FrameSuspension();
  FrameSuspension(const FrameSuspension&) = delete;
  FrameSuspension& operator=(const FrameSuspension&) = delete;

 private:
  int savedDepth_;
};

}  // namespace vz

#endif
