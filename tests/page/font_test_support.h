#ifndef VZ_TESTS_PAGE_FONT_TEST_SUPPORT_H
#define VZ_TESTS_PAGE_FONT_TEST_SUPPORT_H

// Fonts from PDF text for font tests, with the engine's page module (and so the
// font globals) installed for the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/page/font.h"
#include "engine/page/font_factory.h"
#include "engine/page/font_globals.h"
#include "engine/page/page_module.h"
#include "tests/page/page_test_support.h"

namespace vz_test {

using FontPtr = std::unique_ptr<vz::Font, vz::EngineDeleter>;

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vz::GetModuleManager()) vz::CreateModuleManager();
    ASSERT_TRUE(vz::CreatePageModule());
    ASSERT_NE(vz::GetFontGlobals(), nullptr);
  }
  void TearDown() override {
    // Fonts first: their faces belong to the libraries of the module.
    fonts_.clear();
    objects_.reset();
    earlierObjects_.clear();
    vz::DestroyModuleManager(vz::GetModuleManager());
  }

  // Objects from PDF text ("1 0 obj ... endobj" pieces); earlier ones are kept
  // for the fonts made from them until the test ends.
  void SetObjects(const std::string& text) {
    if (objects_) earlierObjects_.push_back(std::move(objects_));
    objects_ = std::make_unique<TextObjects>(text);
  }

  // The font of object num, created and loaded (null when either fails).
  vz::Font* LoadFont(uint32_t num) {
    FontPtr font(vz::CreateFont(nullptr, objects_->Dict(num)));
    if (!font || !font->Load()) return nullptr;
    fonts_.push_back(std::move(font));
    return fonts_.back().get();
  }

  // Loads a font dictionary written in PDF text (the text of object 1).
  vz::Font* LoadFontText(const std::string& dict, const std::string& others = "") {
    SetObjects("1 0 obj\n" + dict + "\nendobj\n" + others);
    return LoadFont(1);
  }

  std::unique_ptr<TextObjects> objects_;
  std::vector<std::unique_ptr<TextObjects>> earlierObjects_;
  std::vector<FontPtr> fonts_;
};

// A stream object's text around binary bytes.
inline std::string StreamObject(uint32_t num, const std::string& entries,
                                const std::string& bytes) {
  return std::to_string(num) + " 0 obj\n<< /Length " + std::to_string(bytes.size()) + " " +
         entries + " >>\nstream\n" + bytes + "\nendstream\nendobj\n";
}

}  // namespace vz_test

#endif
