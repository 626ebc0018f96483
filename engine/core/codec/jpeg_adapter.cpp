/*
 * Runs libjpeg as a decoder that can stop for lack of input and go on when more arrives. The
 * caller sets input, calls JpegReadHeader until it is ready, then reads rows, supplying more bytes
 * whenever a step cannot finish. The source callbacks never fetch data themselves, and a libjpeg
 * error jumps back to the operation in progress and marks the context as failed for good.
 */
#include "engine/core/codec/jpeg_adapter.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "engine/core/base/memory.h"

// Every operation below sets a jump point and then calls libjpeg; error_exit
// jumps back to it. Between the two only plain C data lives on the stack, so
// the jump skips no destructor, and nothing that can throw runs inside libjpeg.

namespace vz {

struct JpegContext {
  jmp_buf jump;
  jpeg_decompress_struct decompress;
  jpeg_error_mgr error;
  jpeg_source_mgr source;
  // Bytes that libjpeg asked to skip beyond the input it had; JpegSetInput drops them from later
  // chunks.
  size_t skipPending;
  JpegAllocFunc alloc;
  JpegFreeFunc free;
  bool created;
  bool headerRead;
  bool started;
  bool failed;
};

namespace {

JpegContext* ContextOf(j_common_ptr info) { return static_cast<JpegContext*>(info->client_data); }

void ErrorExit(j_common_ptr info) {
  JpegContext* context = ContextOf(info);
  // The jump only reaches the current operation; the flag makes later header and row calls refuse
  // to enter libjpeg again.
  context->failed = true;
  longjmp(context->jump, -1);
}

void EmitMessage(j_common_ptr, int) {}
void OutputMessage(j_common_ptr) {}
void FormatMessage(j_common_ptr, char* buffer) { buffer[0] = 0; }
void ResetErrorManager(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}
// FALSE tells libjpeg to suspend: the running call returns to its caller and can be repeated once
// there is more input.
boolean FillInputBuffer(j_decompress_ptr) { return FALSE; }
boolean ResyncToRestart(j_decompress_ptr, int) { return FALSE; }

// Skips within the buffer when it can. A skip of 500 with 200 bytes in hand empties the buffer and
// leaves 300 in skipPending.
void SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = info->src;
  size_t n = static_cast<size_t>(count);
  if (n <= source->bytes_in_buffer) {
    source->next_input_byte += n;
    source->bytes_in_buffer -= n;
    return;
  }
  JpegContext* context = ContextOf(reinterpret_cast<j_common_ptr>(info));
  context->skipPending += n - source->bytes_in_buffer;
  source->next_input_byte += source->bytes_in_buffer;
  source->bytes_in_buffer = 0;
}

}  // namespace

void* JpegAllocHook(size_t size) { return MemAllocEx(size, 0); }
void JpegFreeHook(void* pointer) { MemFree(pointer); }

JpegContext* JpegCreate(JpegAllocFunc alloc, JpegFreeFunc free) {
  if (!alloc || !free) return nullptr;
  JpegContext* context = static_cast<JpegContext*>(alloc(sizeof(JpegContext)));
  if (!context) return nullptr;
  std::memset(static_cast<void*>(context), 0, sizeof(JpegContext));
  context->alloc = alloc;
  context->free = free;

  jpeg_std_error(&context->error);
  context->error.error_exit = ErrorExit;
  context->error.emit_message = EmitMessage;
  context->error.output_message = OutputMessage;
  context->error.format_message = FormatMessage;
  context->error.reset_error_mgr = ResetErrorManager;
  // The error manager and client_data must be in place before jpeg_create_decompress, which can
  // itself fail and call ErrorExit.
  context->decompress.err = &context->error;
  context->decompress.client_data = context;

  // Reached by a jump when the setup below fails. The record was zeroed, so
  // jpeg_destroy_decompress copes even if libjpeg's memory manager was never made.
  if (setjmp(context->jump)) {
    jpeg_destroy_decompress(&context->decompress);
    context->free(context);
    return nullptr;
  }
  jpeg_create_decompress(&context->decompress);
  context->created = true;
  context->decompress.client_data = context;
  // mem exists only once jpeg_create_decompress has returned.
  context->decompress.mem->max_memory_to_use = JpegMaxWorkingMemory;

  context->source.init_source = InitSource;
  context->source.fill_input_buffer = FillInputBuffer;
  context->source.skip_input_data = SkipInputData;
  context->source.resync_to_restart = ResyncToRestart;
  context->source.term_source = TermSource;
  context->source.next_input_byte = nullptr;
  context->source.bytes_in_buffer = 0;
  context->decompress.src = &context->source;
  context->skipPending = 0;
  return context;
}

// Replaces the current input, so the caller must put the last JpegGetAvailIn bytes in front of the
// new chunk. With 300 bytes still to skip, a chunk of 100 is dropped whole and leaves 200; a next
// chunk of 500 then delivers its last 300.
void JpegSetInput(JpegContext* context, const uint8_t* data, uint32_t size) {
  if (!context) return;
  if (!data) size = 0;
  if (context->skipPending) {
    if (size < context->skipPending) {
      context->skipPending -= size;
      data += size;
      size = 0;
    } else {
      data += context->skipPending;
      size -= static_cast<uint32_t>(context->skipPending);
      context->skipPending = 0;
    }
  }
  context->source.next_input_byte = data;
  context->source.bytes_in_buffer = size;
}

// Can be called again after JpegSuspended: headerRead and started record the steps already done,
// so a repeat resumes at the unfinished one.
int JpegReadHeader(JpegContext* context) {
  if (!context || context->failed) return JpegError;
  // Each operation sets its own jump point, because one set in a function that has returned can no
  // longer be jumped to.
  if (setjmp(context->jump)) return JpegError;
  if (!context->headerRead) {
    int result = jpeg_read_header(&context->decompress, TRUE);
    if (result == JPEG_SUSPENDED) return JpegSuspended;
    if (result != JPEG_HEADER_OK) return JpegError;
    context->headerRead = true;
  }
  if (!context->started) {
    if (!jpeg_start_decompress(&context->decompress)) return JpegSuspended;
    context->started = true;
  }
  return JpegReady;
}

// The output sizes are filled in by jpeg_start_decompress, so they count only after JpegReadHeader
// has returned JpegReady.
void JpegGetInfo(JpegContext* context, int* width, int* height, int* components) {
  if (!context) return;
  if (width) *width = static_cast<int>(context->decompress.output_width);
  if (height) *height = static_cast<int>(context->decompress.output_height);
  if (components) *components = context->decompress.out_color_components;
}

// False can mean too little input, no rows left or an error; JpegHasFailed tells the error apart.
bool JpegReadScanline(JpegContext* context, uint8_t* row) {
  if (!context || !row || context->failed || !context->started) return false;
  if (setjmp(context->jump)) return false;
  JSAMPROW rows[1] = {row};
  return jpeg_read_scanlines(&context->decompress, rows, 1) == 1;
}

uint32_t JpegGetAvailIn(JpegContext* context) {
  return context ? static_cast<uint32_t>(context->source.bytes_in_buffer) : 0;
}

bool JpegHasFailed(JpegContext* context) { return !context || context->failed; }

void JpegDestroy(JpegContext* context) {
  if (!context) return;
  // Must come before the record is freed, since the decompress object lies inside it.
  if (context->created) jpeg_destroy_decompress(&context->decompress);
  JpegFreeFunc free = context->free;
  free(context);
}

}  // namespace vz
