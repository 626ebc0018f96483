// Loading fonts with the n-th engine allocation failing, FreeType's included:
// every font loads or fails cleanly and nothing leaks (the sanitizer build's
// leak checker sees it), whether failures return null or unwind.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/base/memory.h"
#include "engine/data/builtin_font_programs.h"
#include "tests/core/base/failing_allocator.h"
#include "tests/page/font_test_support.h"

namespace vz {
namespace {

using testing_support::AllocationExhausted;
using testing_support::FailingAllocatorScope;
using testing_support::ThrowOnExhaustion;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(VZ_TEST_DATA_DIR) + "/page/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each font is its own object text; the page module is made inside the
// failing allocator too.
void LoadFonts(const std::vector<std::string>& texts, int* loaded) {
  if (!CreatePageModule() || !GetModuleManager()->GetPageModule()) return;
  for (const std::string& text : texts) {
    vz_test::TextObjects objects(text);
    vz_test::FontPtr font(CreateFont(nullptr, objects.Dict(1)));
    if (!font || !font->Load()) continue;
    for (uint32_t code = 0; code < 256; ++code) font->GlyphFromCharCode(code);
    ++*loaded;
  }
}

TEST(FontAllocationFailureTest, NullResultsAndUnwinding) {
  const BuiltinFontProgram& cff = kBuiltinFontPrograms[4];
  const std::vector<std::string> texts = {
      "1 0 obj\n<< /Subtype /Type1 /BaseFont /Times-Bold /Encoding << /Differences "
      "[65 /Euro /uni0416] >> >>\nendobj\n",
      "1 0 obj\n<< /Subtype /Type1 /BaseFont /ABCDEF+Foo /FontDescriptor << /FontFile3 2 0 R >> "
      ">>\nendobj\n" +
          vz_test::StreamObject(2, "/Subtype /Type1C",
                                std::string(reinterpret_cast<const char*>(cff.data), cff.size)),
      "1 0 obj\n<< /Subtype /TrueType /BaseFont /Box /Encoding /WinAnsiEncoding /FontDescriptor "
      "<< /Flags 32 /FontFile2 2 0 R >> >>\nendobj\n" +
          vz_test::StreamObject(2, "", Fixture("unicode_cmap.ttf")),
  };
  CreateModuleManager();
  for (bool unwind : {false, true}) {
    SCOPED_TRACE(unwind ? "unwinding" : "null results");
    bool finished = false;
    for (int n = 0; n < 20000 && !finished; n += n < 300 ? 1 : 13) {
      int loaded = 0;
      {
        FailingAllocatorScope allocator(n);
        SetOutOfMemoryHandler(unwind ? ThrowOnExhaustion : nullptr);
        try {
          LoadFonts(texts, &loaded);
        } catch (const AllocationExhausted&) {
        }
        SetOutOfMemoryHandler(nullptr);
        // The module and its libraries go while the allocator that made them lives.
        GetModuleManager()->SetPageModule(nullptr);
        finished = allocator.GetRemaining() > 0;
      }
      if (finished) {
        EXPECT_EQ(loaded, 3);
      }
    }
    EXPECT_TRUE(finished);
  }
  DestroyModuleManager(GetModuleManager());
}

}  // namespace
}  // namespace vz
