// Allocation failures at every allocation of an open and of a page change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/viewer_fixture.h"

namespace vz_test {
namespace {

using vz::g_viewer;
using OpenFailureTest = ViewerTest;

// Fails the k-th allocation of ViewerOpenDocument followed by ViewerGotoPage(0),
// for every k, until a run needs no more than k allocations.
void FailEveryAllocation(TestHost* host, const std::string& path) {
  ASSERT_TRUE(host->OpenFile(path));
  int64_t failedRuns = 0;
  for (int64_t k = 0;; ++k) {
    ASSERT_LT(k, 200000) << "the open never completed";
    SCOPED_TRACE(k);
    ASSERT_TRUE(host->OpenFile(path));
    host->errors.clear();
    const int64_t failuresBefore = host->failedCalls();
    host->FailAfter(k);
    const int32_t result = ViewerOpenDocument(nullptr, 0);
    if (result == ViewerOpenOk) ViewerGotoPage(0);
    host->StopFailing();
    const bool failed = host->failedCalls() != failuresBefore;
    if (!failed) {
      // Everything fitted into k allocations: the open and the page stand.
      ASSERT_EQ(ViewerOpenOk, result);
      EXPECT_TRUE(host->errors.empty());
      EXPECT_NE(nullptr, g_viewer.page);
      break;
    }
    ++failedRuns;
    // One report, and the document is closed.
    ASSERT_EQ(std::vector<int32_t>{ViewerErrorOutOfMemory}, host->errors);
    EXPECT_TRUE(result == ViewerOpenOutOfMemory || result == ViewerOpenOk) << result;
    EXPECT_EQ(nullptr, ViewerGetDocument());
    EXPECT_EQ(nullptr, g_viewer.parser);
    EXPECT_EQ(nullptr, g_viewer.page);
    EXPECT_EQ(nullptr, ViewerGetBookmarkTree());
    EXPECT_EQ(0, ViewerGetPageCount());
    EXPECT_EQ(0, g_viewer.frameDepth);
  }
  EXPECT_GT(failedRuns, 10);
  // Nothing of the failed runs is left behind once the document closes.
  ViewerCloseDocument();
}

TEST_F(OpenFailureTest, EveryAllocationOfAnOpenAndAPageChangeTakesTheOutOfMemoryRoad) {
  for (const char* name : {"debian/libtext-pdf-perl/boon_graph.pdf",  // classic table
                           // cross-reference stream and object streams
                           "generated/asymptote-examples/functionshading.pdf"}) {
    SCOPED_TRACE(name);
    // The file access made by the first open stays until shutdown.
    const size_t baseline = host->liveBlocks() + (g_viewer.fileAccess ? 0 : 1);
    FailEveryAllocation(host.get(), std::string(VZ_CORPUS_DIR) + "/" + name);
    EXPECT_EQ(baseline, host->liveBlocks());
  }
}

}  // namespace
}  // namespace vz_test
