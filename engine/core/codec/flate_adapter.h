#ifndef VZ_ENGINE_CORE_CODEC_FLATE_ADAPTER_H
#define VZ_ENGINE_CORE_CODEC_FLATE_ADAPTER_H

// The engine's one door to zlib's inflate. Every Flate user goes through it.

#include <cstdint>

namespace vz {

struct FlateContext;

// zlib's allocation signature: (opaque, item count, item size).
using FlateAllocFunc = void* (*)(void* opaque, unsigned items, unsigned size);
using FlateFreeFunc = void (*)(void* opaque, void* address);

// The engine's hooks: count × size through the memory manager, never unwinding
// inside zlib (a failure is raised once zlib has returned).
void* FlateAllocHook(void* opaque, unsigned items, unsigned size);
void FlateFreeHook(void* opaque, void* address);

// A ready inflate stream, or null when the record or zlib's state cannot be had.
FlateContext* FlateCreate(FlateAllocFunc alloc = FlateAllocHook, FlateFreeFunc free = FlateFreeHook);
// The same for raw deflate data: no zlib header, no Adler-32 check at the end.
FlateContext* FlateCreateRaw(FlateAllocFunc alloc = FlateAllocHook, FlateFreeFunc free = FlateFreeHook);
// True when data starts with a zlib header that FlateCreate's stream accepts
// and that asks for no preset dictionary (the two bytes after which the raw
// deflate data begins).
constexpr uint32_t kFlateHeaderSize = 2;
constexpr uint32_t kFlateTrailerSize = 4;
bool FlateHeaderIsPlain(const uint8_t* data, uint32_t size);
void FlateSetInput(FlateContext* context, const uint8_t* data, uint32_t size);
// inflate with Z_SYNC_FLUSH into the buffer; returns inflate's result.
int FlateOutput(FlateContext* context, uint8_t* buffer, uint32_t size);
// inflate with Z_FINISH, for a caller that holds all the input: zlib keeps no
// window once the data has ended. Z_BUF_ERROR asks for more output room (or
// says the input ended early).
int FlateFinish(FlateContext* context, uint8_t* buffer, uint32_t size);
uint32_t FlateGetAvailOut(FlateContext* context);
uint32_t FlateGetAvailIn(FlateContext* context);
uint32_t FlateGetTotalOut(FlateContext* context);
uint32_t FlateGetTotalIn(FlateContext* context);
void FlateEnd(FlateContext* context);

// Owns a context for the length of a scope.
class FlateContextHolder {
 public:
  explicit FlateContextHolder(FlateContext* context = nullptr) : context_(context) {}
  ~FlateContextHolder() { FlateEnd(context_); }
  FlateContextHolder(const FlateContextHolder&) = delete;
  FlateContextHolder& operator=(const FlateContextHolder&) = delete;
  FlateContext* Get() const { return context_; }
  void Reset(FlateContext* context = nullptr) {
    FlateEnd(context_);
    context_ = context;
  }

 private:
  FlateContext* context_;
};

}  // namespace vz

#endif
