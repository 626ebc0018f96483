// The entry frame and the out-of-memory road.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/entry_frame.h"

namespace vz_test {
namespace {

using Errors = std::vector<int32_t>;

// Lets a unique_ptr own engine memory, so a block is freed when a failed allocation unwinds the
// scope that holds it.
struct BlockFree {
  void operator()(void* block) const { vz::MemFree(block); }
};
using OwnedBlock = std::unique_ptr<void, BlockFree>;

// An engine object whose constructor needs more memory.
struct NeedsMemory {
  // When this allocation fails, the object's own memory already exists but its constructor has not
  // finished, so its destructor will not run.
  NeedsMemory() : block(vz::MemAlloc(256)) {}
  OwnedBlock block;
};

using FrameTest = ViewerTest;

TEST_F(FrameTest, FailedAllocationClosesDocumentReportsOnceAndReturnsFailureValue) {
  // Marks that closing the document must reset. The callback copies the page count during the
  // report, which shows that closing comes first and not merely before RunFramed returns.
  vz::g_viewer.pageCount = 5;
  vz::g_viewer.scrollX = -40;
  int32_t pageCountSeenByReport = -1;
  host->onReportError = [&](int32_t) { pageCountSeenByReport = vz::g_viewer.pageCount; };

  bool continued = false;
  host->FailAfter(0);
  const int32_t result = vz::RunFramed(int32_t{-1}, [&]() -> int32_t {
    void* block = vz::MemAlloc(64);
    continued = true;
    vz::MemFree(block);
    return 1;
  });

  EXPECT_EQ(-1, result);
  EXPECT_FALSE(continued);
  EXPECT_EQ(Errors{ViewerErrorOutOfMemory}, host->errors);
  EXPECT_EQ(0, pageCountSeenByReport);  // closed before the report
  EXPECT_EQ(0, vz::g_viewer.scrollX);
  EXPECT_EQ(0, vz::g_viewer.frameDepth);
}

TEST_F(FrameTest, UnwindingReleasesWhatTheAbandonedWorkOwned) {
  const size_t before = host->liveBlocks();
  const int64_t calls = host->allocCalls();
  // The count is of allocations that still succeed: 32 bytes, then the object, then the member's
  // 256 bytes fail. That makes the three calls expected below, so neither the unwinding nor the
  // report may allocate anything through the host.
  host->FailAfter(2);  // the first block and the object itself; its member fails
  const int32_t result = vz::RunFramed(int32_t{0}, []() -> int32_t {
    OwnedBlock first(vz::MemAlloc(32));
    NeedsMemory* object = vz::New<NeedsMemory>();
    vz::Delete(object);
    return 1;
  });
  EXPECT_EQ(0, result);
  EXPECT_EQ(Errors{ViewerErrorOutOfMemory}, host->errors);
  EXPECT_EQ(before, host->liveBlocks());
  EXPECT_EQ(calls + 3, host->allocCalls());
}

TEST_F(FrameTest, ReallocFailureUnwindsAndTheOldBlockIsStillFreed) {
  const size_t before = host->liveBlocks();
  const int32_t result = vz::RunFramed(int32_t{7}, [&]() -> int32_t {
    OwnedBlock block(vz::MemAlloc(16));
    // Failing starts only now, so the first block exists when the reallocation is refused.
    host->FailAfter(0);
    void* grown = vz::MemRealloc(block.get(), 1 << 20, 0);
    // Reached only when MemRealloc succeeds, and then the old block is no longer ours: release
    // must come before reset, or the old pointer would be freed twice. On failure neither line
    // runs and the unique_ptr still frees the old block.
    block.release();
    block.reset(grown);
    return 1;
  });
  host->StopFailing();
  EXPECT_EQ(7, result);
  EXPECT_EQ(Errors{ViewerErrorOutOfMemory}, host->errors);
  EXPECT_EQ(before, host->liveBlocks());
}

// A null for size 0 is an answer and not a failure. The result 1 means that the null came back, 2
// would mean a block, and -1 an unwound frame.
TEST_F(FrameTest, SizeZeroNullReachesTheCaller) {
  host->FailAfter(0);
  const int32_t result = vz::RunFramed(int32_t{-1}, []() -> int32_t {
    void* block = vz::MemAlloc(0);
    return block ? 2 : 1;
  });
  EXPECT_EQ(1, result);
  EXPECT_TRUE(host->errors.empty());
}

TEST_F(FrameTest, OutsideAnyFrameAFailedAllocationGivesNull) {
  // Failing lasts until it is stopped, so this one call covers all three allocations below.
  host->FailAfter(0);
  EXPECT_EQ(nullptr, vz::MemAlloc(64));
  EXPECT_EQ(nullptr, vz::New<NeedsMemory>());
  EXPECT_EQ(nullptr, ViewerAlloc(64));
  EXPECT_TRUE(host->errors.empty());
  EXPECT_GE(host->failedCalls(), 3);
}

TEST_F(FrameTest, EntryPointWithoutResultStopsAtTheFailure) {
  bool continued = false;
  host->FailAfter(0);
  vz::RunFramed([&] {
    OwnedBlock block(vz::MemAlloc(8));
    continued = true;
  });
  EXPECT_FALSE(continued);
  EXPECT_EQ(Errors{ViewerErrorOutOfMemory}, host->errors);
}

TEST_F(FrameTest, InnermostFrameCatchesAndTheOuterGoesOn) {
  int32_t inner = 0;
  const int32_t outer = vz::RunFramed(int32_t{-1}, [&]() -> int32_t {
    host->FailAfter(0);
    inner = vz::RunFramed(int32_t{-2}, []() -> int32_t {
      OwnedBlock block(vz::MemAlloc(8));
      return 1;
    });
    // The inner frame has ended and the outer one is still open. The failure was used up inside,
    // so the outer work goes on and there is one report for two frames.
    EXPECT_EQ(1, vz::g_viewer.frameDepth);
    // Without this the outer allocation below would fail too and give -1 instead of 9.
    host->StopFailing();
    OwnedBlock block(vz::MemAlloc(8));
    return block ? 9 : 0;
  });
  EXPECT_EQ(-2, inner);
  EXPECT_EQ(9, outer);
  EXPECT_EQ(Errors{ViewerErrorOutOfMemory}, host->errors);
}

// The handheld shell's answer to the first report: start the core again.
TEST_F(FrameTest, ReportErrorMayRestartTheCore) {
  int restarts = 0;
  host->onReportError = [&](int32_t code) {
    if (code != ViewerErrorOutOfMemory) return;
    // Has to come before ViewerInit, which allocates the new core's module manager through the
    // host.
    host->StopFailing();
    // This runs while RunFramed is still handling the failure, so the core it started under is
    // gone when the report returns. RunFramed must still hand back its failure value.
    ViewerShutdown();
    EXPECT_EQ(vz::GetModuleManager(), nullptr);
    ViewerInit(host->services());
    ++restarts;
  };
  host->FailAfter(0);
  EXPECT_EQ(0, vz::RunFramed(int32_t{0}, []() -> int32_t {
              OwnedBlock block(vz::MemAlloc(8));
              return 1;
            }));
  EXPECT_EQ(Errors{ViewerErrorOutOfMemory}, host->errors);
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(host->IsLive(vz::GetModuleManager()));

  // The new core allocates through the host and unwinds again.
  const int64_t calls = host->allocCalls();
  OwnedBlock block(vz::MemAlloc(8));
  EXPECT_TRUE(host->IsLive(block.get()));
  EXPECT_EQ(calls + 1, host->allocCalls());
  // The second failure should only be reported, without another restart.
  host->onReportError = nullptr;
  host->FailAfter(0);
  EXPECT_EQ(-1, vz::RunFramed(int32_t{-1}, []() -> int32_t {
              OwnedBlock inner(vz::MemAlloc(8));
              return 1;
            }));
  host->StopFailing();
  EXPECT_EQ((Errors{ViewerErrorOutOfMemory, ViewerErrorOutOfMemory}), host->errors);
}

// MemAllocForLibrary returns null and remembers the failure, so a library can clean up in its own
// way. MemRaiseDeferredFailure then unwinds from engine code once the library has returned, which
// is why the result is -1 and not 1.
TEST_F(FrameTest, LibraryAllocationsNeverUnwindButFailAfterTheLibraryReturns) {
  bool libraryGotNull = false;
  host->FailAfter(0);
  const int32_t result = vz::RunFramed(int32_t{-1}, [&]() -> int32_t {
    void* block = vz::MemAllocForLibrary(32);
    libraryGotNull = (block == nullptr);
    vz::MemRaiseDeferredFailure();
    return 1;
  });
  EXPECT_TRUE(libraryGotNull);
  EXPECT_EQ(-1, result);
  EXPECT_EQ(Errors{ViewerErrorOutOfMemory}, host->errors);
}

// The ordinary failure unwinds while the library's failure is still pending, and leaving the frame
// has to clear it. Otherwise the second frame would raise it with nothing wrong, giving -1 instead
// of 3 and a second report.
TEST_F(FrameTest, AbandonedLibraryFailureDoesNotSurfaceInALaterEntryPoint) {
  host->FailAfter(0);
  vz::RunFramed(int32_t{-1}, []() -> int32_t {
    void* ignored = vz::MemAllocForLibrary(32);  // remembered, never raised
    (void)ignored;
    OwnedBlock block(vz::MemAlloc(32));  // unwinds first
    return 1;
  });
  host->StopFailing();
  EXPECT_EQ(3, vz::RunFramed(int32_t{-1}, []() -> int32_t {
              vz::MemRaiseDeferredFailure();
              return 3;
            }));
  EXPECT_EQ(Errors{ViewerErrorOutOfMemory}, host->errors);
}

}  // namespace
}  // namespace vz_test
