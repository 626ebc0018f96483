/*
 * Wraps zlib's inflate behind an opaque context whose memory comes from a caller-supplied pair of
 * functions. A caller creates a context, points it at input, asks for output as often as needed
 * and ends it. Allocation failures inside zlib are held back by the hooks and raised here only
 * after zlib has returned.
 */
#include "engine/core/codec/flate_adapter.h"

#include <cstring>

#include <zlib.h>

#include "engine/core/base/memory.h"

namespace vz {

struct FlateContext {
  z_stream stream;
  // Kept because the record itself came from the matching allocator and FlateEnd must return it
  // there.
  FlateFreeFunc free;
};

void* FlateAllocHook(void*, unsigned items, unsigned size) {
  // The product is formed in 64 bits so that it cannot wrap: 65536 items of 65536 bytes make
  // 4294967296, which a 32-bit size_t cannot hold and which is refused.
  uint64_t bytes = static_cast<uint64_t>(items) * size;
  if (bytes > SIZE_MAX) return nullptr;
  return MemAllocForLibrary(static_cast<size_t>(bytes));
}

void FlateFreeHook(void*, void* address) { MemFreeForLibrary(address); }

namespace {

// windowBits 15: zlib data; -15: raw deflate data.
FlateContext* CreateContext(FlateAllocFunc alloc, FlateFreeFunc free, int windowBits) {
  if (!alloc || !free) return nullptr;
  void* memory = alloc(nullptr, 1, sizeof(FlateContext));
  if (!memory) {
    MemRaiseDeferredFailure();
    return nullptr;
  }
  // inflateInit2 reads next_in, avail_in and the allocator fields, so they must be set before the
  // call; zero means no input yet.
  std::memset(memory, 0, sizeof(FlateContext));
  FlateContext* context = static_cast<FlateContext*>(memory);
  context->free = free;
  context->stream.zalloc = alloc;
  context->stream.zfree = free;
  context->stream.opaque = nullptr;
  int result = inflateInit2(&context->stream, windowBits);
  if (result != Z_OK) {
    // The record is freed before the failure is raised, since raising may leave this function at
    // once.
    free(nullptr, memory);
    MemRaiseDeferredFailure();
    return nullptr;
  }
  return context;
}

}  // namespace

FlateContext* FlateCreate(FlateAllocFunc alloc, FlateFreeFunc free) {
  return CreateContext(alloc, free, MAX_WBITS);
}

FlateContext* FlateCreateRaw(FlateAllocFunc alloc, FlateFreeFunc free) {
  return CreateContext(alloc, free, -MAX_WBITS);
}

// Example: 0x78 0x9C gives 120 * 256 + 156 = 30876 = 31 * 996, method 8, window 7 and a clear
// dictionary bit, so it passes.
bool FlateHeaderIsPlain(const uint8_t* data, uint32_t size) {
  if (!data || size < 2) return false;
  const uint32_t method = data[0] & 0x0F;
  const uint32_t window = data[0] >> 4;
  const bool presetDictionary = (data[1] & 0x20) != 0;
  return (data[0] * 256u + data[1]) % 31 == 0 && method == Z_DEFLATED && window <= 7 &&
         !presetDictionary;
}

// The bytes are borrowed and must stay in place until inflate has consumed them.
void FlateSetInput(FlateContext* context, const uint8_t* data, uint32_t size) {
  if (!context) return;
  // zlib never writes through next_in.
  context->stream.next_in = const_cast<Bytef*>(data);
  context->stream.avail_in = data ? size : 0;
}

int FlateOutput(FlateContext* context, uint8_t* buffer, uint32_t size) {
  if (!context) return Z_STREAM_ERROR;
  context->stream.next_out = buffer;
  context->stream.avail_out = buffer ? size : 0;
  int result = inflate(&context->stream, Z_SYNC_FLUSH);
  MemRaiseDeferredFailure();
  return result;
}

int FlateFinish(FlateContext* context, uint8_t* buffer, uint32_t size) {
  if (!context) return Z_STREAM_ERROR;
  context->stream.next_out = buffer;
  context->stream.avail_out = buffer ? size : 0;
  int result = inflate(&context->stream, Z_FINISH);
  MemRaiseDeferredFailure();
  return result;
}

uint32_t FlateGetAvailOut(FlateContext* context) { return context ? context->stream.avail_out : 0; }
uint32_t FlateGetAvailIn(FlateContext* context) { return context ? context->stream.avail_in : 0; }
uint32_t FlateGetTotalOut(FlateContext* context) {
  return context ? static_cast<uint32_t>(context->stream.total_out) : 0;
}
uint32_t FlateGetTotalIn(FlateContext* context) {
  return context ? static_cast<uint32_t>(context->stream.total_in) : 0;
}

void FlateEnd(FlateContext* context) {
  if (!context) return;
  // zlib's state is released through the record's own stream, so this must come before the record
  // is freed.
  inflateEnd(&context->stream);
  FlateFreeFunc free = context->free;
  free(nullptr, context);
}

}  // namespace vz
