// Every page of the corpus, parsed and drawn at a low resolution: nothing
// may crash, hang or read out of bounds (the sanitizer build runs this too).

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/render/engine_init.h"
#include "tests/support/corpus_manifest.h"
#include "tools/support/disk_file_access.h"
#include "tools/support/page_image.h"

namespace vz {
namespace {

class CorpusRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateModuleManager();
    InstallDefaultModules(GetModuleManager());
  }
  void TearDown() override { DestroyModuleManager(GetModuleManager()); }
};

// Low enough that the sweep stays quick under the sanitizers; the drawing
// paths are the same at every resolution.
constexpr int32_t kSweepDpi = 36;

TEST_F(CorpusRenderTest, EveryPageRendersWithinBounds) {
  const std::vector<vz_test::CorpusFile> files = vz_test::ReadCorpusManifest();
  ASSERT_FALSE(files.empty());
  int pages = 0;
  for (const vz_test::CorpusFile& file : files) {
    if (file.encryption == "aes-256") continue;  // refused as unsupported
    SCOPED_TRACE(file.name);
    DocumentParser parser;
    if (!file.userPassword.empty())
      parser.SetPassword(
          ByteString(file.userPassword.data(), static_cast<int32_t>(file.userPassword.size())));
    DiskFileAccess* access = DiskFileAccess::Open(file.path.c_str());
    ASSERT_NE(nullptr, access);
    if (parser.LoadDocument(access) != kLoadOk || !parser.GetDocument()) continue;
    const int32_t count = parser.GetDocument()->CountPages();
    for (int32_t index = 0; index < count; ++index) {
      SCOPED_TRACE(index);
      const auto start = std::chrono::steady_clock::now();
      Bitmap* image = vz_tool::RenderPage(parser.GetDocument(), index, kSweepDpi);
      EXPECT_NE(nullptr, image);
      Delete(image);
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
      ++pages;
    }
  }
  EXPECT_GT(pages, 800);
}

}  // namespace
}  // namespace vz
