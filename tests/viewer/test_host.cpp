/*
 * Implements the callbacks that the viewer core calls through HostServices, as static functions
 * that find their TestHost again through the user pointer. Allocations pass through one failure
 * counter and are recorded in live_, which lets the host recognise blocks it didn't hand out.
 * File, clock, presentation and glyph callbacks work on the host's own state, which tests set
 * beforehand and inspect afterwards.
 */
#include "tests/viewer/test_host.h"

#include <cstdlib>
#include <cstring>

namespace vz_test {
namespace {

// Blocks a host still held when it went away: the engine keeps some objects for
// the whole run (the module manager and its modules), so they stay allocated.
std::vector<void*>& AbandonedBlocks() {
  // The list itself is never deleted, so the blocks stay reachable through it even while static
  // objects are being destroyed at exit.
  static std::vector<void*>* blocks = new std::vector<void*>();
  return *blocks;
}

}  // namespace

TestHost::TestHost() {
  // Clearing comes first, so a service without an assignment below is null.
  std::memset(&services_, 0, sizeof(services_));
  services_.alloc = &TestHost::Alloc;
  services_.realloc = &TestHost::Realloc;
  services_.free = &TestHost::FreeBlock;
  services_.readFile = &TestHost::ReadFile;
  services_.seekFile = &TestHost::SeekFile;
  services_.tickCount = &TestHost::TickCount;
  services_.presentBitmap = &TestHost::PresentBitmap;
  services_.reportError = &TestHost::ReportError;
  services_.glyphBox = &TestHost::GlyphBox;
  services_.renderGlyph = &TestHost::RenderGlyph;
  services_.userData = this;
}

TestHost::~TestHost() {
  CloseFile();
  for (const auto& entry : live_) AbandonedBlocks().push_back(entry.first);
}

bool TestHost::OpenFile(const std::string& path) {
  CloseFile();
  file_ = std::fopen(path.c_str(), "rb");
  return file_ != nullptr;
}

void TestHost::CloseFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

// After FailAfter(2) two calls succeed, counting 2, 1, 0, and the count then stays at 0 so that
// later calls fail too. A negative count means no limit.
bool TestHost::TakeAllocation() {
  ++allocCalls_;
  if (successesLeft_ < 0) return true;
  if (successesLeft_ > 0) {
    --successesLeft_;
    return true;
  }
  ++failedCalls_;
  return false;
}

void* TestHost::Alloc(void* user, size_t size) {
  TestHost* host = Self(user);
  if (!host->TakeAllocation()) return nullptr;
  // Size 0 still asks for one byte, because malloc(0) may return null and would look like a
  // failure.
  void* block = std::malloc(size ? size : 1);
  if (block) host->live_[block] = size;
  return block;
}

void* TestHost::Realloc(void* user, void* block, size_t size) {
  TestHost* host = Self(user);
  // An injected failure returns before the block is touched, so the caller's old block stays valid
  // and recorded.
  if (!host->TakeAllocation()) return nullptr;
  if (block && !host->live_.count(block)) {
    ++host->foreignFrees_;
    return nullptr;
  }
  size_t oldSize = 0;
  if (block) {
    oldSize = host->live_[block];
    // The entry goes before the call because the old address may not be used once realloc
    // succeeds. On failure the block is still valid and is recorded again with its old size.
    host->live_.erase(block);
  }
  void* moved = std::realloc(block, size ? size : 1);
  if (!moved) {
    if (block) host->live_[block] = oldSize;
    return nullptr;
  }
  host->live_[moved] = size;
  return moved;
}

void TestHost::FreeBlock(void* user, void* block) {
  TestHost* host = Self(user);
  ++host->freeCalls_;
  if (!block) return;
  // A second free of the same block no longer finds it here, so it counts as foreign and doesn't
  // reach std::free.
  if (!host->live_.erase(block)) {
    ++host->foreignFrees_;
    return;
  }
  std::free(block);
}

int32_t TestHost::ReadFile(void* user, void* buffer, uint32_t size, int32_t* bytesRead) {
  TestHost* host = Self(user);
  if (!host->file_) return 0;
  const size_t n = std::fread(buffer, 1, size, host->file_);
  if (bytesRead) *bytesRead = static_cast<int32_t>(n);
  return static_cast<int32_t>(n);
}

// The result is the new position, so 0 means either a refused seek or the start of the file.
int32_t TestHost::SeekFile(void* user, int32_t offset, int32_t origin) {
  TestHost* host = Self(user);
  if (!host->file_ || origin < 0 || origin > 2) return 0;
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (std::fseek(host->file_, offset, kWhence[origin]) != 0) return 0;
  return static_cast<int32_t>(std::ftell(host->file_));
}

uint32_t TestHost::TickCount(void* user) {
  TestHost* host = Self(user);
  ++host->tickCalls_;
  // The reading is taken before the step is added: from 0 with a step of 100, calls return 0, 100,
  // 200.
  const uint32_t now = host->ticks_;
  host->ticks_ += host->tickStep_;
  return now;
}

void TestHost::PresentBitmap(void* user, const ViewerRect* dirty, const uint16_t* pixels,
                             int32_t stride, int32_t width, int32_t height) {
  TestHost* host = Self(user);
  if (stride < 1 || width < 1 || height < 1 || !pixels) return;
  ++host->presentCount;
  host->presentedDirty = dirty ? *dirty : ViewerRect{0, 0, 0, 0};
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pixels);
  // Whole rows are copied, padding included, so tests must step by presentedStride and not by the
  // width.
  host->presentedPixels.assign(bytes, bytes + static_cast<size_t>(stride) * height);
  host->presentedStride = stride;
  host->presentedWidth = width;
  host->presentedHeight = height;
}

void TestHost::ReportError(void* user, int32_t code) {
  TestHost* host = Self(user);
  // The code is recorded before the hook runs, so the hook already finds it in errors.
  host->errors.push_back(code);
  if (host->onReportError) host->onReportError(code);
}

ViewerRect TestHost::GlyphBox(void* user, uint32_t glyph, uint32_t charCode) {
  TestHost* host = Self(user);
  host->lastGlyph = glyph;
  host->lastCharCode = charCode;
  return host->glyphBoxAnswer;
}

int32_t TestHost::RenderGlyph(void* user, uint32_t character, int32_t* left, int32_t* top,
                              uint8_t** mask, int32_t size) {
  TestHost* host = Self(user);
  ++host->renderGlyphCalls;
  host->lastCharacter = character;
  host->lastGlyphSize = size;
  if (host->onRenderGlyph) host->onRenderGlyph(character, left, top, mask, size);
  return 1;
}

}  // namespace vz_test
