#ifndef VZ_TESTS_PAGE_DOCUMENT_TEST_SUPPORT_H
#define VZ_TESTS_PAGE_DOCUMENT_TEST_SUPPORT_H

// Documents opened with the engine's page module installed, so that each has
// its resource caches.

#include <gtest/gtest.h>

#include "engine/core/base/module_manager.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/page_module.h"
#include "tests/core/parser/parser_test_support.h"

namespace vz_test {

class PageModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vz::GetModuleManager()) vz::CreateModuleManager();
    ASSERT_TRUE(vz::CreatePageModule());
  }
  void TearDown() override { vz::DestroyModuleManager(vz::GetModuleManager()); }
};

}  // namespace vz_test

#endif
