#ifndef VZ_TESTS_VIEWER_VIEWER_FIXTURE_H
#define VZ_TESTS_VIEWER_VIEWER_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>

#include "tests/viewer/test_host.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

namespace vz_test {

// A viewer core started over a fresh TestHost, with every setting at its default.
class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vz::g_viewer = vz::ViewerState();
    host = std::make_unique<TestHost>();
    ViewerInit(host->services());
  }
  void TearDown() override {
    ViewerShutdown();
    EXPECT_EQ(0, vz::g_viewer.frameDepth);
    EXPECT_EQ(0, host->foreignFrees());
    EXPECT_EQ(0u, host->liveBlocks()) << "blocks of the host's allocator left after shutdown";
    host.reset();
  }

  std::unique_ptr<TestHost> host;
};

}  // namespace vz_test

#endif
