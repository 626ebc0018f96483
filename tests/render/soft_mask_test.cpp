// Soft masks from real content: a red square drawn under masks whose groups
// paint the left half, nothing, or an image, as luminosity and alpha masks,
// with backdrop colours and transfer functions; and a mask whose group is
// drawn under the mask itself.

#include <gtest/gtest.h>

#include <string>

#include "tests/render/content_render_util.h"
#include "tests/render/page_objects_util.h"

namespace vz {
namespace {

using testing_util::ContentPage;
using testing_util::FormBody;
using testing_util::PagePixel;
using testing_util::kRed;
using testing_util::kWhite;

using SoftMaskTest = testing_util::EngineModulesTest;

constexpr uint32_t kHalfRed = 0xFFFF8080;  // red at alpha 127 over white
const char kRgbGroup[] = "/Group << /S /Transparency /CS /DeviceRGB >>";
const char kInvert[] = "/TR << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>";

struct MaskCase {
  const char* name;
  std::string mask;       // the soft-mask dictionary's entries besides /G
  std::string groupData;  // content of the group
  std::string groupExtra;
  uint32_t left, right;   // the square's colour in its two halves
};

TEST_F(SoftMaskTest, MasksFromTheirGroups) {
  const std::string leftHalfWhite = "1 1 1 rg 0 0 20 40 re f";
  const std::string leftHalfHalfAlpha = "/GS2 gs 0 0 1 rg 0 0 20 40 re f";
  const std::string leftHalfImage =
      "/GS2 gs q 20 0 0 40 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 /F /AHx ID 00> EI Q";
  const MaskCase cases[] = {
      {"luminosity of nothing", "/S /Luminosity", "", kRgbGroup, kWhite, kWhite},
      {"backdrop white", "/S /Luminosity /BC [1 1 1]", "", kRgbGroup, kRed, kRed},
      {"backdrop without a colour space", "/S /Luminosity /BC [1 1 1]", "", "", kWhite, kWhite},
      {"luminosity of white", "/S /Luminosity", leftHalfWhite, kRgbGroup, kRed, kWhite},
      {"missing subtype is luminosity", "", leftHalfWhite, kRgbGroup, kRed, kWhite},
      {"inverting transfer", std::string("/S /Luminosity ") + kInvert, leftHalfWhite, kRgbGroup,
       kWhite, kRed},
      {"alpha of a half-alpha path", "/S /Alpha", leftHalfHalfAlpha, "", kRed, kWhite},
      {"inverted alpha", std::string("/S /Alpha ") + kInvert, leftHalfHalfAlpha, "", kWhite,
       kRed},
      {"alpha of a half-alpha image", "/S /Alpha", leftHalfImage, "", kHalfRed, kWhite},
  };
  for (const MaskCase& c : cases) {
    ContentPage page(40, "/GS1 gs 1 0 0 rg 10 10 20 20 re f",
                     "/ExtGState << /GS1 << /SMask << " + c.mask +
                         " /G 5 0 R >> >> /GS2 << /ca 0.5 >> >>",
                     {FormBody(c.groupData, c.groupExtra + " /Resources << /ExtGState << /GS2 "
                                                           "<< /ca 0.5 >> >> >>")});
    testing_util::BitmapPtr image = page.Render();
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(c.left, PagePixel(image.get(), 15, 20)) << c.name;
    EXPECT_EQ(c.right, PagePixel(image.get(), 25, 20)) << c.name;
    EXPECT_EQ(kWhite, PagePixel(image.get(), 5, 20)) << c.name;
  }
}

TEST_F(SoftMaskTest, BadMasksDrawTheObjectUnmasked) {
  for (const char* mask : {"/S /Luminosity /G 6 0 R", "/S /Alpha", "/S /Luminosity /G 5 0 R "
                                                                   "/TR /Identity"}) {
    ContentPage page(40, "/GS1 gs 1 0 0 rg 10 10 20 20 re f",
                     std::string("/ExtGState << /GS1 << /SMask << ") + mask + " >> >> >>",
                     {FormBody("1 1 1 rg 0 0 40 40 re f", kRgbGroup), "<< /NotAStream 1 >>"});
    testing_util::BitmapPtr image = page.Render();
    ASSERT_TRUE(image) << mask;
    EXPECT_EQ(kRed, PagePixel(image.get(), 20, 20)) << mask;
  }
}

// An image with a soft mask of its own paints that mask's coverage into an
// alpha mask, upright, mirrored, turned, and scaled far beyond the page.
TEST_F(SoftMaskTest, AlphaMaskOfASoftMaskedImageIsItsCoverage) {
  const std::string image = vz_test::StreamBody(
      "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8 /SMask 7 0 R /Filter /ASCIIHexDecode",
      "0000ff 0000ff>");
  const std::string smask = vz_test::StreamBody(
      "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
      "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
      "ff00>");
  const struct {
    const char* placement;
    int coveredX, coveredY, clearX, clearY;  // page points inside the square
  } cases[] = {
      {"40 0 0 40 0 0 cm", 15, 20, 25, 20},
      {"-40 0 0 40 40 0 cm", 25, 20, 15, 20},
      {"0 40 -40 0 40 0 cm", 20, 15, 20, 25},
      {"4000000 0 0 40 -1999980 0 cm", 15, 20, 25, 20},
  };
  for (const auto& c : cases) {
    ContentPage page(40, "/GS1 gs 1 0 0 rg 10 10 20 20 re f",
                     "/ExtGState << /GS1 << /SMask << /S /Alpha /G 5 0 R >> >> >>",
                     {FormBody(std::string("q ") + c.placement + " /Im1 Do Q",
                               "/Resources << /XObject << /Im1 6 0 R >> >>"),
                      image, smask});
    testing_util::BitmapPtr bitmap = page.Render();
    ASSERT_TRUE(bitmap) << c.placement;
    EXPECT_EQ(kRed, PagePixel(bitmap.get(), c.coveredX, c.coveredY)) << c.placement;
    EXPECT_EQ(kWhite, PagePixel(bitmap.get(), c.clearX, c.clearY)) << c.placement;
  }
}

// The group paints under the mask being made: the inner walk is refused and
// the render ends.
TEST_F(SoftMaskTest, GroupMaskedByItselfEnds) {
  ContentPage page(40, "/GS1 gs 1 0 0 rg 10 10 20 20 re f",
                   "/ExtGState << /GS1 7 0 R >>",
                   {FormBody("/GS1 gs 1 1 1 rg 0 0 40 40 re f",
                             std::string(kRgbGroup) + " /Resources << /ExtGState << /GS1 7 0 R >> >>"),
                    "<< >>", "<< /SMask << /S /Luminosity /G 5 0 R >> >>"});
  testing_util::BitmapPtr image = page.Render();
  ASSERT_TRUE(image);
  EXPECT_EQ(kWhite, PagePixel(image.get(), 5, 5));
}

}  // namespace
}  // namespace vz
