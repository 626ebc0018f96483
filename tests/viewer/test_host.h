#ifndef VZ_TESTS_VIEWER_TEST_HOST_H
#define VZ_TESTS_VIEWER_TEST_HOST_H

// A host for the viewer core in tests: the HostServices callbacks over a real
// file, a settable tick count, a recorded presentation and error list, and
// allocation through malloc with call counting and fault injection.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "viewer/viewer.h"

namespace vz_test {

class TestHost {
 public:
  TestHost();
  ~TestHost();  // blocks still held stay valid, for a core that was never shut down
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  const HostServices* services() const { return &services_; }

  // The document file that readFile and seekFile work on.
  bool OpenFile(const std::string& path);
  void CloseFile();

  void SetTicks(uint32_t ticks) { ticks_ = ticks; }
  void AdvanceTicks(uint32_t ms) { ticks_ += ms; }
  // A clock that moves on by ms at every reading (0: frozen).
  void SetTickStep(uint32_t ms) { tickStep_ = ms; }
  int tickCalls() const { return tickCalls_; }

  // Lets the next `successes` alloc/realloc calls succeed, then fails every
  // call (size 0 included) until StopFailing.
  void FailAfter(int64_t successes) { successesLeft_ = successes; }
  void StopFailing() { successesLeft_ = -1; }
  int64_t allocCalls() const { return allocCalls_; }  // alloc and realloc
  int64_t failedCalls() const { return failedCalls_; }
  int64_t freeCalls() const { return freeCalls_; }
  // Frees of blocks that this host did not hand out (a mixed-up allocator).
  int64_t foreignFrees() const { return foreignFrees_; }
  size_t liveBlocks() const { return live_.size(); }
  bool IsLive(const void* block) const { return live_.count(const_cast<void*>(block)) != 0; }

  // reportError: every code is recorded, then the hook (if any) runs.
  std::vector<int32_t> errors;
  std::function<void(int32_t code)> onReportError;

  // presentBitmap: a copy of the last image.
  int presentCount = 0;
  ViewerRect presentedDirty = {0, 0, 0, 0};
  std::vector<uint8_t> presentedPixels;
  int32_t presentedStride = 0;
  int32_t presentedWidth = 0;
  int32_t presentedHeight = 0;

  // glyphBox answers this box; renderGlyph runs the hook (default: leaves the
  // mask null) and records its arguments.
  ViewerRect glyphBoxAnswer = {0, -220, 1000, 780};
  uint32_t lastGlyph = 0;
  uint32_t lastCharCode = 0;
  uint32_t lastCharacter = 0;
  int32_t lastGlyphSize = 0;
  int renderGlyphCalls = 0;
  std::function<void(uint32_t character, int32_t* left, int32_t* top, uint8_t** mask,
                     int32_t size)>
      onRenderGlyph;

 private:
  static TestHost* Self(void* user) { return static_cast<TestHost*>(user); }
  static void* Alloc(void* user, size_t size);
  static void* Realloc(void* user, void* block, size_t size);
  static void FreeBlock(void* user, void* block);
  static int32_t ReadFile(void* user, void* buffer, uint32_t size, int32_t* bytesRead);
  static int32_t SeekFile(void* user, int32_t offset, int32_t origin);
  static uint32_t TickCount(void* user);
  static void PresentBitmap(void* user, const ViewerRect* dirty, const uint16_t* pixels,
                            int32_t stride, int32_t width, int32_t height);
  static void ReportError(void* user, int32_t code);
  static ViewerRect GlyphBox(void* user, uint32_t glyph, uint32_t charCode);
  static int32_t RenderGlyph(void* user, uint32_t character, int32_t* left, int32_t* top,
                             uint8_t** mask, int32_t size);

  bool TakeAllocation();

  HostServices services_;
  std::FILE* file_ = nullptr;
  uint32_t ticks_ = 0;
  uint32_t tickStep_ = 0;
  int tickCalls_ = 0;
  int64_t successesLeft_ = -1;
  int64_t allocCalls_ = 0;
  int64_t failedCalls_ = 0;
  int64_t freeCalls_ = 0;
  int64_t foreignFrees_ = 0;
  std::unordered_map<void*, size_t> live_;
};

}  // namespace vz_test

#endif
