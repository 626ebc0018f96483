// Corpus pages of shadings and pattern fills drawn by pdfprobe --render match
// the reference renderers by the published tolerance.

#include <gtest/gtest.h>

#include <vector>

#include "tests/tools/page_compare_support.h"
#include "tests/tools/probe_test_support.h"

namespace {

TEST(ShadingPagesTest, ShadingAndPatternCorpusPagesMatchTheReferences) {
  VZ_ASSERT_TOOL("pdftoppm");
  VZ_ASSERT_TOOL("mutool");
  // Axial, radial, function-based and Gouraud shadings, shadings used as
  // pattern fills behind text, and a tiling pattern fill.
  const std::vector<vz_test::CorpusPage> pages = {
      {"generated/asymptote-examples/axialshade.pdf", 0},
      {"generated/asymptote-examples/functionshading.pdf", 0},
      {"generated/asymptote-examples/Gouraud.pdf", 0},
      {"generated/tcpdf-examples/example_030.pdf", 0},
      {"generated/tcpdf-examples/example_030.pdf", 1},
      {"verapdf-corpus/verapdf-6-2-4-3-t01-fail-g.pdf", 0},
      {"verapdf-corpus/verapdf-6-2-10-t06-fail-d.pdf", 0},
  };
  vz_test::ExpectCorpusPagesMatch(pages, "vz-shading");
}

}  // namespace
