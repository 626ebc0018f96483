#ifndef VZ_TESTS_PAGE_DOCUMENT_TEST_SUPPORT_H
#define VZ_TESTS_PAGE_DOCUMENT_TEST_SUPPORT_H

// Documents opened with the engine's page module installed, so that each has
// its resource caches.

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

// One document with its caches, opened by Open (from SetUp) and closed before
// the page module goes.
class DocumentCacheTest : public PageModuleTest {
 protected:
  void Open(const std::string& bytes) {
    pdf_.reset(new vz::testing_support::LoadedPdf(bytes));
    ASSERT_EQ(pdf_->result, vz::kLoadOk);
    data_ = vz::GetDocPageData(pdf_->doc());
    ASSERT_NE(data_, nullptr);
  }
  void TearDown() override {
    pdf_.reset();
    PageModuleTest::TearDown();
  }

  std::unique_ptr<vz::testing_support::LoadedPdf> pdf_;
  vz::DocPageData* data_ = nullptr;
};

}  // namespace vz_test

#endif
