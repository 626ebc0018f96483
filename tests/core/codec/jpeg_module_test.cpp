/*
 * Takes a module manager from its null JPEG module to the real one, then decodes a small grey
 * image through the decoder that the module makes. The order matters: the null modules go in
 * first, InstallJpegModule replaces what is there, and a decoder gives no rows until Create has
 * succeeded.
 */
#include "engine/core/codec/jpeg_module.h"

#include <gtest/gtest.h>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/codec/scanline_decoder.h"
#include "tests/core/codec/codec_test_util.h"

namespace vz {
namespace {

TEST(JpegModuleTest, InstallReplacesTheNullModuleAndMakesDecoders) {
  ModuleManager* manager = New<ModuleManager>();
  ASSERT_NE(manager, nullptr);
  manager->InstallNullModules();
  ASSERT_NE(manager->GetJpegModule(), nullptr);
  // The null module is a real object that reports itself as unavailable, so callers can ask it
  // without a null check.
  EXPECT_EQ(manager->GetJpegModule()->IsAvailable(), 0);
  EXPECT_EQ(manager->GetJpegModule()->CreateDecoder(), nullptr);

  InstallJpegModule(manager);
  JpegModule* first = manager->GetJpegModule();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->IsAvailable(), 1);
  InstallJpegModule(manager);  // the first module is deleted (the sanitizers see a leak otherwise)
  ASSERT_NE(manager->GetJpegModule(), nullptr);

  vz_test::Bytes data = vz_test::ReadFile(vz_test::DataPath("jpeg_grey.jpg"));
  ScanlineDecoder* decoder = manager->GetJpegModule()->CreateDecoder();
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(decoder->GetScanline(0), nullptr) << "not created yet";
  ASSERT_TRUE(decoder->Create(data.data(), static_cast<uint32_t>(data.size()), 45, 29, 1, 8, nullptr));
  int width = 0, height = 0, components = 0, bpc = 0;
  uint32_t flags = 7;
  decoder->GetInfo(width, height, components, bpc, flags);
  EXPECT_EQ(width, 45);
  EXPECT_EQ(height, 29);
  EXPECT_EQ(components, 1);
  EXPECT_NE(decoder->GetScanline(28), nullptr);
  // CreateDecoder hands over ownership, so the decoder is deleted here and not by the manager.
  Delete(decoder);

  InstallJpegModule(nullptr);  // nothing happens
  Delete(manager);
}

}  // namespace
}  // namespace vz
