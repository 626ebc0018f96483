#ifndef VZ_ENGINE_CORE_CODEC_JPEG_ADAPTER_H
#define VZ_ENGINE_CORE_CODEC_JPEG_ADAPTER_H

// The engine's one door to libjpeg: full-size decompression in the library's
// default output colour space (grey, RGB or CMYK), one scanline per call, from
// a suspending memory source that points at the caller's bytes (never copied).
// libjpeg's fatal errors jump back into the operation that was running, which
// then reports failure; a context that has failed refuses every later call.

#include <cstddef>
#include <cstdint>

namespace vz {

struct JpegContext;

using JpegAllocFunc = void* (*)(size_t size);
using JpegFreeFunc = void (*)(void* pointer);

// The engine's routines for the context record (MemAllocEx without flags, MemFree).
void* JpegAllocHook(size_t size);
void JpegFreeHook(void* pointer);

// Results of JpegReadHeader.
constexpr int JpegReady = 0;
constexpr int JpegError = 1;
constexpr int JpegSuspended = 2;

// libjpeg's working memory is capped per context; an image that needs more
// (a progressive JPEG keeps all its coefficients) fails cleanly.
constexpr long JpegMaxWorkingMemory = 256L * 1024 * 1024;

JpegContext* JpegCreate(JpegAllocFunc alloc = JpegAllocHook, JpegFreeFunc free = JpegFreeHook);
// Gives the source a new chunk (a pending skip is consumed from it first). The
// bytes are borrowed until the next JpegSetInput or JpegDestroy.
void JpegSetInput(JpegContext* context, const uint8_t* data, uint32_t size);
// Reads the header and starts decompression; may be called again after a
// suspension with more input and goes on where it stopped.
int JpegReadHeader(JpegContext* context);
void JpegGetInfo(JpegContext* context, int* width, int* height, int* components);
// Decodes one row (width × components bytes); false when none came.
bool JpegReadScanline(JpegContext* context, uint8_t* row);
// Input bytes not used yet.
uint32_t JpegGetAvailIn(JpegContext* context);
// True once libjpeg has reported an error on the context (and for null): such
// a context refuses every later call. Tells a failed scanline read from one
// that ran out of input.
bool JpegHasFailed(JpegContext* context);
void JpegDestroy(JpegContext* context);

}  // namespace vz

#endif
