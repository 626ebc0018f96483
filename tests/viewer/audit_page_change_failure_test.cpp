// Allocation failures at every allocation of a change from one shown page to
// another: the page shown before is released on the way, so a failure must
// still end in one report with the document closed, and nothing freed may be
// touched afterwards (the sanitizer build checks that).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/viewer_fixture.h"

namespace vz_test {
namespace {

using vz::g_viewer;
using AuditPageChangeFailureTest = ViewerTest;

TEST_F(AuditPageChangeFailureTest, EveryAllocationOfAChangeFromAShownPageTakesTheOutOfMemoryRoad) {
  const std::string path = std::string(VZ_CORPUS_DIR) + "/pypdf-sample-files/pdflatex-outline.pdf";
  int64_t failedRuns = 0;
  for (int64_t k = 0;; ++k) {
    ASSERT_LT(k, 100000) << "the page change never completed";
    SCOPED_TRACE(k);
    ASSERT_TRUE(host->OpenFile(path));
    ASSERT_EQ(ViewerOpenOk, ViewerOpenDocument(nullptr, 0));
    ASSERT_EQ(4, ViewerGetPageCount());
    ViewerGotoPage(1);
    ASSERT_NE(nullptr, g_viewer.page);
    host->errors.clear();
    const int64_t failuresBefore = host->failedCalls();
    host->FailAfter(k);
    ViewerGotoPage(3);
    host->StopFailing();
    if (host->failedCalls() == failuresBefore) {
      EXPECT_TRUE(host->errors.empty());
      EXPECT_EQ(3, ViewerGetCurrentPage());
      EXPECT_NE(nullptr, g_viewer.page);
      break;
    }
    ++failedRuns;
    ASSERT_EQ(std::vector<int32_t>{ViewerErrorOutOfMemory}, host->errors);
    EXPECT_EQ(nullptr, ViewerGetDocument());
    EXPECT_EQ(nullptr, g_viewer.page);
    EXPECT_EQ(0, ViewerGetPageCount());
    EXPECT_EQ(0, g_viewer.frameDepth);
    // The core is usable again at once.
    ViewerGotoPage(0);
    EXPECT_EQ(nullptr, g_viewer.page);
  }
  EXPECT_GT(failedRuns, 0);
  ViewerCloseDocument();
}

}  // namespace
}  // namespace vz_test
