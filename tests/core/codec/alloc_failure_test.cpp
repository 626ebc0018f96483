// Every decoder under an allocator that fails at the n-th request, with an
// out-of-memory handler that unwinds as the viewer's does: nothing may leak
// and nothing may crash, whether the failure comes back as null or unwinds.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/codec/dct_scanline_decoder.h"
#include "engine/core/codec/flate_scanline_decoder.h"
#include "engine/core/base/owned.h"
#include "engine/core/codec/stream_decoders.h"
#include "tests/core/codec/filter_test_support.h"

namespace vz {
namespace {

using vz_test::Bytes;
using vz_test::Deflate;

// Counts requests and live blocks around malloc. The state is static because the allocator table
// holds plain functions; ForEachFailure resets it before each run.
struct FailingHeap {
  static long countdown;  // the request that fails; 0: none
  static long live;
  static void* Alloc(size_t size, SystemAllocator*) {
    // From 3 the counter goes 2, 1, 0 and the third request fails. It then stays at 0, so later
    // requests succeed: a run meets one failure at most.
    if (countdown > 0 && --countdown == 0) return nullptr;
    ++live;
    // malloc(0) may return null, which would look like a failure, so at least one byte is
    // requested.
    return std::malloc(size ? size : 1);
  }
  static void* Realloc(void* p, size_t size, SystemAllocator* self) {
    // Has to come before the countdown, or growing from null would count as two requests.
    if (!p) return Alloc(size, self);
    // On failure the old block stays allocated and stays in the live count; the caller still has
    // to free it.
    if (countdown > 0 && --countdown == 0) return nullptr;
    return std::realloc(p, size ? size : 1);
  }
  static void Free(void* p, SystemAllocator*) {
    if (!p) return;
    --live;
    std::free(p);
  }
};
long FailingHeap::countdown = 0;
long FailingHeap::live = 0;

void ThrowOutOfMemory() { throw std::bad_alloc(); }

// Runs the work with the n-th allocation failing, for n = 1, 2, ... until a
// run needs no more than n - 1 allocations; with and without the unwinding
// handler. Every run must give back all it took, and the run that had all it
// asked for must succeed.
void ForEachFailure(const std::function<bool()>& work) {
  // The manager stays in place for the whole function, and is taken out of use below before it is
  // destroyed.
  SystemAllocator allocator = {FailingHeap::Alloc, FailingHeap::Realloc, FailingHeap::Free};
  MemoryManager* manager = CreateMemoryManager(&allocator);
  SetMemoryManager(manager);
  for (bool unwind : {false, true}) {
    SetOutOfMemoryHandler(unwind ? ThrowOutOfMemory : nullptr);
    bool done = false;
    for (long n = 1; n < 400 && !done; ++n) {
      FailingHeap::live = 0;
      FailingHeap::countdown = n;
      bool succeeded = false;
      try {
        // When the handler throws, succeeded keeps its false and the checks below still run.
        succeeded = work();
      } catch (const std::bad_alloc&) {
      }
      // A countdown still above zero means the n-th request never came. Work with 5 requests ends
      // at 0 for n = 5 and at 1 for n = 6, so the loop stops after n = 6.
      done = FailingHeap::countdown > 0;
      FailingHeap::countdown = 0;
      // The count is signed, so freeing more blocks than the run took shows up here as well as a
      // leak.
      ASSERT_EQ(FailingHeap::live, 0) << "failing request " << n << (unwind ? " (unwinding)" : "");
      if (done) {
        EXPECT_TRUE(succeeded) << "the run without a failure" << (unwind ? " (unwinding)" : "");
      }
    }
    EXPECT_TRUE(done) << "more than 400 allocations";
  }
  SetOutOfMemoryHandler(nullptr);
  SetMemoryManager(nullptr);
  DestroyMemoryManager(manager);
}

bool DecodeWithDict(const Bytes& data, const std::string& dictText, bool imageMode) {
  bool ok = false;
  vz_filter_test::DecodeWhole(dictText, data, &ok, imageMode);
  return ok;
}

TEST(AllocationFailureTest, StreamDecodersLeakNothing) {
  Bytes plain(20000);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i % 251 + i / 1000);
  Bytes deflated = Deflate(plain);
  std::string hex;
  for (uint8_t b : deflated) {
    static const char digits[] = "0123456789abcdef";
    // Two digits per byte, high half first: 0xA7 becomes "a7".
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  Bytes hexBytes(hex.begin(), hex.end());
  Bytes lzw = vz_test::ReadFile(vz_test::DataPath("lzw_ec1.raw"));

  ForEachFailure([&] { return DecodeWithDict(deflated, "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 99 >> >>", false); });
  ForEachFailure([&] { return DecodeWithDict(deflated, "<< /Filter /FlateDecode /DecodeParms << /Predictor 2 /Columns 99 >> >>", false); });
  // The filters are undone from the left: hex, then inflate, then DCT. The parameter array runs
  // parallel to them, so only the third gets a dictionary.
  ForEachFailure([&] { return DecodeWithDict(hexBytes, "<< /Filter [/AHx /Fl /DCT] /DecodeParms [null null << /A 1 >>] >>", false); });
  ForEachFailure([&] { return DecodeWithDict(lzw, "<< /Filter [/LZWDecode] >>", false); });
  ForEachFailure([&] { return DecodeWithDict(deflated, "<< /Filter /FlateDecode >>", true); });
  ForEachFailure([&] {
    Bytes a85 = {'9', 'j', 'q', 'o', '^', 'z', '~', '>'};
    return DecodeWithDict(a85, "<< /Filter [/A85 /RL] >>", false);
  });
}

TEST(AllocationFailureTest, ScanlineDecodersLeakNothing) {
  Bytes plain(64 * 50);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 3);
  Bytes deflated = Deflate(plain);
  ForEachFailure([&] {
    // The owner gives the decoder back on each early return and when an exception unwinds through
    // the lambda.
    OwnedNew<ScanlineDecoder> decoder(CreateFlateScanlineDecoder());
    if (!decoder.Get()) return false;
    if (!decoder->Create(deflated.data(), static_cast<uint32_t>(deflated.size()), 64, 50, 1, 8, nullptr))
      return false;
    // Row 10 is asked for before row 3, so the decoder has to go back and start again with the
    // failure possibly still to come. Row 3 is requested even when row 10 failed.
    const bool later = decoder->GetScanline(10) != nullptr;
    return decoder->GetScanline(3) != nullptr && later;
  });
  Bytes jpeg = vz_test::ReadFile(vz_test::DataPath("jpeg_progressive.jpg"));
  ForEachFailure([&] {
    OwnedNew<DctScanlineDecoder> decoder(New<DctScanlineDecoder>());
    if (!decoder.Get()) return false;
    // The zeros leave width and height to the JPEG header.
    if (!decoder->Create(jpeg.data(), static_cast<uint32_t>(jpeg.size()), 0, 0, 3, 8, nullptr))
      return false;
    const bool later = decoder->GetScanline(20) != nullptr;
    return decoder->GetScanline(1) != nullptr && later;
  });
}

}  // namespace
}  // namespace vz
