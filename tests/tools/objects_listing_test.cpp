// pdfprobe --objects on corpus pages: the images it lists, with form and
// image matrices composed, are the images that mutool trace draws (boxes
// within a point), and the listing is the same when the parse pauses after
// every block.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/corpus_manifest.h"
#include "tests/tools/probe_test_support.h"

namespace {

using vz_test::ProbeCommand;
using vz_test::Quote;
using vz_test::RunCommand;

using Matrix = std::array<double, 6>;
using Box = std::array<double, 4>;  // left, top, right, bottom in mutool's space (y down)

Matrix Concat(const Matrix& m, const Matrix& n) {  // m, then n
  return {m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3], m[2] * n[0] + m[3] * n[2],
          m[2] * n[1] + m[3] * n[3], m[4] * n[0] + m[5] * n[2] + n[4],
          m[4] * n[1] + m[5] * n[3] + n[5]};
}

// The box of the unit square mapped by m.
Box UnitBox(const Matrix& m) {
  const double xs[] = {m[4], m[0] + m[4], m[2] + m[4], m[0] + m[2] + m[4]};
  const double ys[] = {m[5], m[1] + m[5], m[3] + m[5], m[1] + m[3] + m[5]};
  return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
          *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)};
}

std::vector<Matrix> MatricesOf(const std::string& line) {
  std::vector<Matrix> matrices;
  size_t at = 0;
  while ((at = line.find('[', at)) != std::string::npos) {
    Matrix m{};
    if (std::sscanf(line.c_str() + at, "[%lf %lf %lf %lf %lf %lf]", &m[0], &m[1], &m[2], &m[3],
                    &m[4], &m[5]) == 6) {
      matrices.push_back(m);
    }
    ++at;
  }
  return matrices;
}

// The image boxes of a listing in page space, forms' matrices applied.
std::vector<Box> ListedImages(const std::string& listing) {
  std::vector<Box> boxes;
  std::vector<Matrix> stack{{1, 0, 0, 1, 0, 0}};
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    int depth = -1;
    char kind[16] = {};
    if (std::sscanf(line.c_str(), "%d %15s box", &depth, kind) != 2 || depth < 0) continue;
    if (static_cast<size_t>(depth) >= stack.size()) continue;
    stack.resize(depth + 1);
    const std::vector<Matrix> matrices = MatricesOf(line);
    const std::string what = kind;
    if (what == "form" && !matrices.empty()) {
      stack.push_back(Concat(matrices[0], stack[depth]));
    } else if (what == "image" || what == "inline") {
      for (const Matrix& m : matrices) boxes.push_back(UnitBox(Concat(m, stack[depth])));
    }
  }
  return boxes;
}

// mutool's image calls of the page (not those of pattern cells or masks), in
// its space, and the page's box there.
std::vector<Box> TracedImages(const std::string& path, int page, Box& mediaBox) {
  const std::string trace =
      RunCommand("mutool trace " + Quote(path) + " " + std::to_string(page));
  std::vector<Box> boxes;
  std::istringstream lines(trace);
  std::string line;
  int nested = 0;
  while (std::getline(lines, line)) {
    size_t at = line.find("mediabox=\"");
    if (line.find("<page ") != std::string::npos && at != std::string::npos) {
      std::sscanf(line.c_str() + at + 10, "%lf %lf %lf %lf", &mediaBox[0], &mediaBox[1],
                  &mediaBox[2], &mediaBox[3]);
    }
    if (line.find("<begin_tile") != std::string::npos ||
        line.find("<begin_mask") != std::string::npos) {
      ++nested;
    }
    if (line.find("<end_tile") != std::string::npos ||
        line.find("<end_mask") != std::string::npos) {
      --nested;
    }
    if (nested > 0 || line.find("<fill_image") == std::string::npos) continue;
    at = line.find("transform=\"");
    Matrix m{};
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at + 11, "%lf %lf %lf %lf %lf %lf", &m[0], &m[1], &m[2],
                    &m[3], &m[4], &m[5]) == 6) {
      boxes.push_back(UnitBox(m));
    }
  }
  return boxes;
}

struct PageInfo {
  int index;
  int turns;
};

std::vector<PageInfo> PagesOf(const std::string& path) {
  std::vector<PageInfo> pages;
  std::istringstream lines(vz_test::RunProbe(path, "", "--pages", nullptr));
  std::string line;
  while (std::getline(lines, line)) {
    PageInfo info{};
    double w = 0, h = 0;
    if (std::sscanf(line.c_str(), "page %d %lf %lf %d", &info.index, &w, &h, &info.turns) == 4) {
      pages.push_back(info);
    }
  }
  return pages;
}

void SortBoxes(std::vector<Box>& boxes) {
  for (Box& box : boxes)
    for (double& v : box) v = std::round(v * 4) / 4;
  std::sort(boxes.begin(), boxes.end());
}

TEST(ObjectsListingTest, CorpusImagesMatchMutoolTrace) {
  VZ_ASSERT_TOOL("mutool");
  // Files with image XObjects, inline images, images in forms and stencil
  // masks; at most a few pages of each.
  const char* files[] = {
      "pypdf-sample-files/cmyk-image.pdf",
      "pypdf-sample-files/grayscale-image.pdf",
      "pypdf-sample-files/inline-image.pdf",
      "pypdf-sample-files/imagemagick-CCITTFaxDecode.pdf",
      "pypdf-sample-files/pdflatex-image.pdf",
      "pypdf-sample-files/GeoTopo-komprimiert.pdf",
      "pdf-association/pdf-differences/InlineAbbreviations.pdf",
      "pikepdf/pal-1bit-rgb.pdf",
      "openpreserve-format-corpus/lorem-ipsum-plus-image.pdf",
      "generated/tcpdf-examples/example_009.pdf",
      "debian/asymptote-doc/asymptote.pdf",
  };
  int compared = 0;
  for (const char* name : files) {
    const std::string path = vz_test::CorpusDir() + "/" + name;
    const std::vector<PageInfo> pages = PagesOf(path);
    for (size_t p = 0; p < pages.size() && p < 4; ++p) {
      if (pages[p].turns != 0) continue;
      SCOPED_TRACE(std::string(name) + " page " + std::to_string(pages[p].index + 1));
      const std::string option = "--objects " + std::to_string(pages[p].index + 1);
      const std::string listing = vz_test::RunProbe(path, "", option, nullptr);
      EXPECT_EQ(vz_test::RunProbe(path, "", option + " --pause-every-block", nullptr), listing);
      Box media{};
      std::vector<Box> traced = TracedImages(path, pages[p].index + 1, media);
      // Page space to mutool's: x from the box's left, y down from its top.
      std::vector<Box> listed;
      for (const Box& b : ListedImages(listing)) {
        listed.push_back({b[0] - media[0], media[3] - b[3], b[2] - media[0], media[3] - b[1]});
      }
      SortBoxes(traced);
      SortBoxes(listed);
      ASSERT_EQ(listed.size(), traced.size()) << listing;
      for (size_t i = 0; i < listed.size(); ++i) {
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(listed[i][k], traced[i][k], 1.0) << "image " << i;
      }
      compared += static_cast<int>(listed.size());
    }
  }
  EXPECT_GT(compared, 20);
}

}  // namespace
