// Separation and DeviceN tints give the colours pdftoppm paints for a flat
// area of them (within 2 levels): the corpus's spot colours where it has
// them, and small files of our own for the tint-transform kinds and
// alternates the corpus lacks. CMYK and Cal alternates are left out:
// pdftoppm converts those colorimetrically, where the engine takes CMYK as
// the simple complement and passes Cal colours through.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/parser/document.h"
#include "engine/page/color_space.h"
#include "tests/core/parser/parser_test_support.h"
#include "tests/page/page_test_support.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/shell.h"

namespace vz_test {
namespace {

using vz::testing_support::LoadedPdf;
using vz::testing_support::PdfWriter;
using vz::testing_support::ReadFileBytes;

struct Rgb {
  int r = -1, g = -1, b = -1;
};

// The pixel pdftoppm paints at (x, y) in default user space (y up) of a page
// of that height, rendered at 72 dpi.
Rgb PdftoppmPixel(const std::string& path, int page, float x, float y, float pageHeight) {
  const int px = static_cast<int>(x);
  const int py = static_cast<int>(pageHeight - y);
  const std::string command = "pdftoppm -r 72 -f " + std::to_string(page) + " -l " +
                              std::to_string(page) + " -x " + std::to_string(px) + " -y " +
                              std::to_string(py) + " -W 1 -H 1 " + Quote(path) + " 2>/dev/null";
  const std::string ppm = RunShell(command);
  Rgb pixel;
  if (ppm.size() < 3 || ppm.compare(0, 2, "P6") != 0) return pixel;
  const size_t at = ppm.size() - 3;
  pixel.r = static_cast<uint8_t>(ppm[at]);
  pixel.g = static_cast<uint8_t>(ppm[at + 1]);
  pixel.b = static_cast<uint8_t>(ppm[at + 2]);
  return pixel;
}

// The colour of the tints through the space, as bytes.
Rgb OurPixel(const vz::ColorSpace& space, const std::vector<float>& tints) {
  std::vector<float> components(vz::kMaxColorComponents, 0);
  for (size_t i = 0; i < tints.size(); ++i) components[i] = tints[i];
  float r, g, b;
  Rgb pixel;
  if (!space.GetRGB(components.data(), r, g, b)) return pixel;
  pixel.r = vz::ChannelToByte(r);
  pixel.g = vz::ChannelToByte(g);
  pixel.b = vz::ChannelToByte(b);
  return pixel;
}

void ExpectClose(const Rgb& expected, const Rgb& actual, const std::string& what) {
  ASSERT_GE(expected.r, 0) << what << ": pdftoppm gave no pixel";
  ASSERT_GE(actual.r, 0) << what << ": no colour";
  EXPECT_NEAR(expected.r, actual.r, 2) << what;
  EXPECT_NEAR(expected.g, actual.g, 2) << what;
  EXPECT_NEAR(expected.b, actual.b, 2) << what;
}

// The named colour space of a page's resources.
vz::ColorSpace* PageSpace(const LoadedPdf& pdf, int pageIndex, const char* name) {
  vz::PdfDictionary* page = pdf.doc()->GetPageDict(pageIndex);
  vz::PdfDictionary* resources = page ? page->GetDict("Resources") : nullptr;
  vz::PdfDictionary* spaces = resources ? resources->GetDict("ColorSpace") : nullptr;
  return spaces ? vz::LoadColorSpace(pdf.doc(), spaces->GetElementValue(name)) : nullptr;
}

// Flat areas of spot colours in corpus files: where the content fills with
// which tint of which named space.
TEST(TintRenderTest, CorpusSpotColoursMatchPdftoppm) {
  if (!HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  const struct {
    const char* file;
    int page;
    const char* space;
    std::vector<float> tints;
    float x, y;  // inside the filled area, user space
  } cases[] = {
      {"verapdf-corpus/verapdf-6-2-4-4-t01-pass-h.pdf", 1, "CS0", {0.9f}, 75, 685},
      {"verapdf-corpus/verapdf-6-2-4-4-t01-pass-h.pdf", 1, "CS0", {0.2f}, 45, 660},
  };
  for (const auto& c : cases) {
    const std::string path = CorpusDir() + "/" + c.file;
    LoadedPdf pdf(ReadFileBytes(path));
    ASSERT_TRUE(pdf.doc()) << c.file;
    vz::ColorSpace* space = PageSpace(pdf, c.page - 1, c.space);
    ASSERT_NE(nullptr, space) << c.file;
    const float height = pdf.doc()->GetPageDict(c.page - 1)->GetRect("MediaBox").top;
    ExpectClose(PdftoppmPixel(path, c.page, c.x, c.y, height), OurPixel(*space, c.tints),
                std::string(c.file) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    vz::ReleaseColorSpace(space);
  }
}

// One page of 100 x 40 with four squares of 20 in the space /CS0, at tints
// from each row of tints (one value per colourant).
std::string TintPage(const std::string& space, const std::vector<std::string>& extraObjects,
                     const std::vector<std::vector<float>>& tints) {
  std::string content;
  for (size_t i = 0; i < tints.size(); ++i) {
    content += "/CS0 cs ";
    for (float t : tints[i]) content += std::to_string(t) + " ";
    content += "scn " + std::to_string(5 + 25 * i) + " 10 20 20 re f\n";
  }
  std::map<int, std::string> objects = {{4, StreamBody("", content)}};
  int num = 5;
  for (const std::string& body : extraObjects) objects[num++] = body;
  return PagesPdf({"/MediaBox [0 0 100 40] /Contents 4 0 R /Resources << /ColorSpace << /CS0 " +
                   space + " >> >>"},
                  std::move(objects));
}

TEST(TintRenderTest, TintTransformsAndAlternatesMatchPdftoppm) {
  if (!HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  const std::vector<std::vector<float>> oneInk = {{0}, {0.3f}, {0.65f}, {1}};
  const std::vector<std::vector<float>> twoInks = {{0, 0}, {0.2f, 0.9f}, {0.7f, 0.4f}, {1, 1}};
  const struct {
    const char* what;
    std::string space;
    std::vector<std::string> objects;  // objects 5, 6, ...
    std::vector<std::vector<float>> tints;
  } cases[] = {
      {"Separation, calculator, DeviceRGB", "[/Separation /Spot /DeviceRGB 5 0 R]",
       {StreamBody("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]",
                   "{ dup 0.5 mul exch 1 exch sub 0.8 }")},
       oneInk},
      {"Separation, exponential, DeviceGray",
       "[/Separation /Spot /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0.2] /N 2 >>]",
       {},
       oneInk},
      {"Separation, sampled 8-bit, DeviceRGB", "[/Separation /Spot /DeviceRGB 5 0 R]",
       {StreamBody("/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [3] "
                   "/BitsPerSample 8",
                   std::string("\xff\xff\xff\x80\x40\x00\x00\x10\x80", 9))},
       oneInk},
      {"Separation, stitching, DeviceRGB", "[/Separation /Spot /DeviceRGB 5 0 R]",
       {"<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions ["
        "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0.5 0] /N 1 >> "
        "<< /FunctionType 2 /Domain [0 1] /C0 [1 0.5 0] /C1 [0.2 0 0.4] /N 1 >>] >>"},
       oneInk},
      {"DeviceN of two inks, calculator, DeviceRGB", "[/DeviceN [/Ink1 /Ink2] /DeviceRGB 5 0 R]",
       {StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]",
                   "{ 2 copy add 2 div 1 exch sub 3 1 roll 1 exch sub exch 1 exch sub exch }")},
       twoInks},
      {"DeviceN of two inks, calculator, DeviceGray", "[/DeviceN [/A /B] /DeviceGray 5 0 R]",
       {StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]",
                   "{ 0.6 mul exch 0.4 mul add 1 exch sub }")},
       twoInks},
  };
  TempDir dir("vz-tints");
  ASSERT_FALSE(dir.path.empty());
  int index = 0;
  for (const auto& c : cases) {
    const std::string path = dir.path + "/tints" + std::to_string(index++) + ".pdf";
    const std::string bytes = TintPage(c.space, c.objects, c.tints);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    LoadedPdf pdf(bytes);
    ASSERT_TRUE(pdf.doc()) << c.what;
    vz::ColorSpace* space = PageSpace(pdf, 0, "CS0");
    ASSERT_NE(nullptr, space) << c.what;
    for (size_t i = 0; i < c.tints.size(); ++i) {
      ExpectClose(PdftoppmPixel(path, 1, 15 + 25.0f * i, 20, 40), OurPixel(*space, c.tints[i]),
                  std::string(c.what) + ", square " + std::to_string(i));
    }
    vz::ReleaseColorSpace(space);
  }
}

}  // namespace
}  // namespace vz_test
