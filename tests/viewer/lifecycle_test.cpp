// Start-up, shutdown and the resolution setting.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/base/memory.h"
#include "engine/core/parser/bookmarks.h"
#include "engine/core/base/module_manager.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/entry_frame.h"

namespace vz_test {
namespace {

using vz::g_viewer;

using LifecycleTest = ViewerTest;

// Checks which allocator the engine uses as the viewer starts, stops and changes hosts, and which
// g_viewer fields outlive a shutdown or a document close. The fixture has already initialised the
// viewer with its host, so a test that swaps hosts must start the viewer on the fixture's host
// again before it ends. Host allocations are made to fail between FailAfter and StopFailing. This
// helper allocates inside a frame: it yields 1 on success, and -1 when running out of memory
// unwinds to the frame.
int32_t FramedAllocation() {
  return vz::RunFramed(int32_t{-1}, []() -> int32_t {
    void* block = vz::MemAlloc(16);
    vz::MemFree(block);
    return 1;
  });
}

TEST_F(LifecycleTest, EngineMemoryGoesThroughTheHostUntilShutdown) {
  ASSERT_NE(nullptr, g_viewer.memoryManager);
  EXPECT_EQ(g_viewer.memoryManager, vz::CurrentMemoryManager());
  EXPECT_TRUE(host->IsLive(g_viewer.memoryManager));
  ASSERT_NE(nullptr, g_viewer.fontProvider);
  EXPECT_TRUE(host->IsLive(g_viewer.fontProvider));
  EXPECT_NE(nullptr, g_viewer.moduleManager);
  EXPECT_EQ(g_viewer.moduleManager, vz::GetModuleManager());

  void* block = vz::MemAlloc(100);
  EXPECT_TRUE(host->IsLive(block));
  vz::MemFree(block);
  EXPECT_FALSE(host->IsLive(block));

  // Copied first because shutdown clears the viewer's fields. Afterwards the addresses are only
  // looked up, not followed.
  const void* manager = g_viewer.memoryManager;
  const void* provider = g_viewer.fontProvider;
  ViewerShutdown();
  EXPECT_FALSE(host->IsLive(manager));
  EXPECT_FALSE(host->IsLive(provider));
  EXPECT_EQ(nullptr, g_viewer.fontProvider);
  EXPECT_NE(manager, vz::CurrentMemoryManager());

  // The default allocator is back and nothing unwinds: a failing host is not asked.
  host->FailAfter(0);
  // With the host set to fail, an unchanged call count proves that neither allocation below even
  // reached it.
  const int64_t calls = host->allocCalls();
  void* heapBlock = vz::MemAlloc(100);
  EXPECT_NE(nullptr, heapBlock);
  vz::MemFree(heapBlock);
  EXPECT_EQ(1, FramedAllocation());
  EXPECT_EQ(calls, host->allocCalls());
  EXPECT_TRUE(host->errors.empty());
  host->StopFailing();
}

TEST_F(LifecycleTest, ShutdownThenInitWorksAgain) {
  ViewerShutdown();
  // Nothing of the engine is left in the host's memory, nor pointed at.
  EXPECT_EQ(0u, host->liveBlocks());
  EXPECT_EQ(vz::GetModuleManager(), nullptr);
  // Init must put the host's allocator back in place, which the block's owner below confirms.
  ViewerInit(host->services());
  EXPECT_TRUE(host->IsLive(vz::GetModuleManager()));
  EXPECT_EQ(g_viewer.memoryManager, vz::CurrentMemoryManager());

  void* block = vz::MemAlloc(8);
  EXPECT_TRUE(host->IsLive(block));
  vz::MemFree(block);
  host->FailAfter(0);
  // Unlike after a shutdown, the host is asked again: its refusal unwinds to the frame, which
  // gives -1, and is reported exactly once.
  EXPECT_EQ(-1, FramedAllocation());
  host->StopFailing();
  EXPECT_EQ(std::vector<int32_t>{ViewerErrorOutOfMemory}, host->errors);
}

TEST_F(LifecycleTest, SecondInitReleasesTheFirstHostsBlocksThroughThatHost) {
  const void* firstManager = g_viewer.memoryManager;
  TestHost second;
  // Starts over without a shutdown in between. Blocks of the first host must go back to that host,
  // since the second would count them as foreign.
  ViewerInit(second.services());
  EXPECT_FALSE(host->IsLive(firstManager));
  EXPECT_TRUE(second.IsLive(g_viewer.memoryManager));
  void* block = vz::MemAlloc(8);
  EXPECT_TRUE(second.IsLive(block));
  vz::MemFree(block);
  // Needed before the local host goes out of scope, because the viewer's memory manager and other
  // objects live in its memory.
  ViewerShutdown();
  EXPECT_EQ(0, second.foreignFrees());
  ViewerInit(host->services());  // the fixture shuts this one down
}

TEST_F(LifecycleTest, StartWithoutMemoryNeitherUnwindsNorReports) {
  ViewerShutdown();
  host->FailAfter(0);
  // The very first host allocation fails here, before any frame exists to unwind to, so the only
  // sign is the null memory manager.
  ViewerInit(host->services());
  EXPECT_EQ(nullptr, g_viewer.memoryManager);
  EXPECT_TRUE(host->errors.empty());
  // The engine stays on its default allocator.
  void* block = vz::MemAlloc(8);
  EXPECT_NE(nullptr, block);
  EXPECT_FALSE(host->IsLive(block));
  vz::MemFree(block);
  ViewerShutdown();
  // Its modules came from the default heap too; they would outlive the test.
  vz::DestroyModuleManager(vz::GetModuleManager());
  host->StopFailing();
  // The same host works once it stops failing: a failed start leaves nothing that blocks a later
  // one.
  ViewerInit(host->services());
  EXPECT_NE(nullptr, g_viewer.memoryManager);
}

TEST_F(LifecycleTest, SetDpiNeedsTwoPositiveValues) {
  struct Case {
    int32_t x, y;
    int32_t expectX, expectY;
  };
  // The pair is taken whole or not at all: {96, 0} leaves both at 72 although 96 alone would do.
  const Case cases[] = {
      {0, 96, 72, 72}, {96, 0, 72, 72}, {-1, -1, 72, 72}, {96, 120, 96, 120}, {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // Written directly so that each row starts from 72 and a refused call shows as no change.
    g_viewer.dpiX = 72;
    g_viewer.dpiY = 72;
    ViewerSetDpi(c.x, c.y);
    EXPECT_EQ(c.expectX, g_viewer.dpiX) << c.x << "," << c.y;
    EXPECT_EQ(c.expectY, g_viewer.dpiY) << c.x << "," << c.y;
  }
}

TEST_F(LifecycleTest, SettingsSurviveShutdownAndInit) {
  ViewerSetQuickDraw(0);
  ViewerSetMinimapShown(0);
  ViewerSetViewMode(ViewModeHistory);
  ViewerSetDpi(96, 96);
  // Shutdown releases the engine's objects but leaves these fields alone, and the following Init
  // does not overwrite them.
  ViewerShutdown();
  ViewerInit(host->services());
  EXPECT_EQ(0, g_viewer.quickDrawEnabled);
  EXPECT_EQ(0, ViewerIsMinimapShown());
  EXPECT_EQ(ViewModeHistory, g_viewer.viewMode);
  EXPECT_EQ(96, g_viewer.dpiX);
}

TEST_F(LifecycleTest, CloseDocumentResetsThePageStateAndKeepsTheSettings) {
  // State is set by hand with no document open, using values that differ from the ones a close
  // restores. The tree must come from vz::New because the close deletes it.
  g_viewer.bookmarkTree = vz::New<vz::BookmarkTree>();
  const void* tree = g_viewer.bookmarkTree;
  g_viewer.pageIndex = 3;
  g_viewer.pageCount = 9;
  g_viewer.pageWidthPt = 612;
  g_viewer.scrollX = -20;
  g_viewer.scrollY = -30;
  g_viewer.rotation = 2;
  g_viewer.fullRenderRequested = 1;
  g_viewer.lastRenderDuration = 40;
  g_viewer.minimapRenderPending = 0;
  g_viewer.progressiveShowInterval = 0;
  g_viewer.dirtyRect = vz::IntRect{1, 2, 3, 4};
  g_viewer.zoomPercent = 150;
  g_viewer.zoomMode = ZoomModeFitWidth;
  g_viewer.viewWidth = 240;

  for (int round = 0; round < 2; ++round) {  // a second close is harmless
    ViewerCloseDocument();
    EXPECT_FALSE(host->IsLive(tree));
    EXPECT_EQ(nullptr, ViewerGetBookmarkTree());
    EXPECT_EQ(nullptr, ViewerGetDocument());
    EXPECT_EQ(0, ViewerGetCurrentPage());
    EXPECT_EQ(0, ViewerGetPageCount());
    EXPECT_EQ(0, g_viewer.pageWidthPt);
    EXPECT_EQ(0, ViewerGetScrollPos().x);
    EXPECT_EQ(0, ViewerGetScrollPos().y);
    EXPECT_EQ(0, ViewerGetRotation());
    EXPECT_EQ(0, g_viewer.fullRenderRequested);
    EXPECT_EQ(0, g_viewer.lastRenderDuration);
    // These two do not reset to zero: the minimap is due for rendering again and the interval
    // returns to 300.
    EXPECT_EQ(1, g_viewer.minimapRenderPending);
    EXPECT_EQ(300, g_viewer.progressiveShowInterval);
    EXPECT_EQ(vz::IntRect(), g_viewer.dirtyRect);
    // Zoom, fit mode and view size belong to the user's settings, so they carry over to the next
    // document.
    EXPECT_EQ(150, ViewerGetZoomPercent());
    EXPECT_EQ(ZoomModeFitWidth, ViewerGetZoomMode());
    EXPECT_EQ(240, g_viewer.viewWidth);
  }
}

}  // namespace
}  // namespace vz_test
