// Text as pdfprobe --render draws it beside pdftoppm and mutool at 96 DPI:
// the ink of 12-point Helvetica lines within a pixel of theirs, and corpus
// text pages (simple and CID fonts, embedded or not, horizontal and vertical)
// matching by the published tolerance.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pdf_fixture.h"
#include "tests/tools/page_compare_support.h"
#include "tests/tools/probe_test_support.h"

namespace {

using vz_test::Compare;
using vz_test::kCorpus;
using vz_test::MakeImages;
using vz_test::PageImages;
using vz_test::Quote;
using vz_test::RunCommand;
using vz_test::TempDir;

// Prints, for each reference after the first image, the largest distance of
// an edge of a text line's ink box (rows of dark pixels between blank rows)
// from the first image's, or the two line counts when they differ.
const char kInkBoxes[] = R"(import sys
import numpy as np
from PIL import Image
def lines(path):
    a = np.asarray(Image.open(path).convert("L"), dtype=np.int16) < 160
    out, start = [], None
    for y in range(a.shape[0] + 1):
        ink = y < a.shape[0] and a[y].any()
        if ink and start is None:
            start = y
        if not ink and start is not None:
            cols = np.nonzero(a[start:y].any(axis=0))[0]
            out.append((int(cols[0]), start, int(cols[-1]), y - 1))
            start = None
    return out
ours = lines(sys.argv[1])
for ref in sys.argv[2:]:
    r = lines(ref)
    if len(r) != len(ours):
        print("lines %d %d" % (len(ours), len(r)))
    else:
        print("worst %d" % max(abs(p - q) for a, b in zip(ours, r) for p, q in zip(a, b)))
)";

std::string HelveticaPage() {
  const char* lines[] = {"The quick brown fox jumps over the lazy dog.",
                         "SPHINX OF BLACK QUARTZ, JUDGE MY VOW!",
                         "0123456789 \\(a+b\\)=c; [x/y]? {50%} #1 & @2",
                         "Helvetica at twelve points, ninety-six DPI."};
  std::string content;
  int y = 160;
  for (const char* line : lines) {
    content += "BT /F1 12 Tf 20 " + std::to_string(y) + " Td (" + line + ") Tj ET\n";
    y -= 20;
  }
  vz_test::PdfWriter w("%PDF-1.4\n");
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  w.Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 180] /Contents 4 0 R"
           " /Resources << /Font << /F1 5 0 R >> >> >>");
  w.Obj(4, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
               "\nendstream");
  w.Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  w.Trailer("<< /Size 6 /Root 1 0 R >>", w.XRefTable());
  return w.Text();
}

TEST(TextPagesTest, HelveticaInkIsWithinAPixelOfTheReferences) {
  VZ_ASSERT_TOOL("pdftoppm");
  VZ_ASSERT_TOOL("mutool");
  TempDir folder("vz-text");
  const std::string pdf = folder.path + "/helvetica.pdf";
  const std::string text = HelveticaPage();
  std::FILE* file = std::fopen(pdf.c_str(), "wb");
  ASSERT_NE(nullptr, file);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  const PageImages images = MakeImages(pdf, 0, 96, "", folder.path, "helvetica");
  std::istringstream verdicts(RunCommand("/usr/bin/python3 -c " + Quote(kInkBoxes) + " " +
                                         Quote(images.ours) + " " +
                                         Quote(images.poppler + ".png") + " " +
                                         Quote(images.mupdf) + " 2>/dev/null"));
  int count = 0;
  for (std::string line; std::getline(verdicts, line); ++count)
    EXPECT_TRUE(line == "worst 0" || line == "worst 1") << line;
  EXPECT_EQ(2, count);
}

TEST(TextPagesTest, CorpusTextPagesMatchTheReferences) {
  VZ_ASSERT_TOOL("pdftoppm");
  VZ_ASSERT_TOOL("mutool");
  const std::vector<vz_test::CorpusPage> pages = {
      {"generated/ghostscript/bash-man.pdf", 0},             // Type 1 and 1C, embedded
      {"pypdf-sample-files/pdflatex-4-pages.pdf", 0},         // Type 1, embedded
      {"pdf-association/pdf20examples/Simple-PDF-2.0-file.pdf", 0},
      {"openpreserve-format-corpus/text_only_fontsNotEmbedded.pdf", 0},  // TrueType, not embedded
      // Type 1, not embedded and not standard: substitute glyphs fitted to
      // the font's widths.
      {"openpreserve-format-corpus/govdocs1/303226.pdf", 9},
      {"debian/fop-doc/cid-fonts.pdf", 1},  // Courier, not embedded: the weight of its stems
      {"openpreserve-format-corpus/govdocs1/176446.pdf", 0},  // TrueType and CID TrueType
      {"generated/tcpdf-examples/example_001.pdf", 0},  // CID TrueType whose hinting fails
      {"generated/tcpdf-examples/example_045.pdf", 0},
      {"debian/debian-history/project-history.ko.pdf", 0},  // Korean, CID TrueType
      {"debian/ipadic-common/ipadic-ja.pdf", 0},            // Japanese, CID Type 0
      {"verapdf-corpus/verapdf-6-2-11-3-1-t01-pass-c.pdf", 0},  // CID Type 0C
      {"generated/tcpdf-driver/tcpdf-cjk-cid0cs.pdf", 0},   // CID, not embedded
      {"pdf-association/pdf-differences/VerticalText.pdf", 0},  // vertical writing
      // Type 3: uncoloured glyphs that stroke in the text's fill colour, word
      // spacing; glyphs of paths; one glyph of a font; glyphs among images.
      {"pdf-association/pdf-differences/Type3Test.pdf", 0},
      {"pdfminer-six/matplotlib.pdf", 0},
      {"pypdf-sample-files/GeoTopo-komprimiert.pdf", 39},
      {"pypdf-sample-files/google-doc-document.pdf", 0},
      {"verapdf-corpus/verapdf-6-2-10-t04-fail-d.pdf", 0},
  };
  ExpectCorpusPagesMatch(pages, "vz-text");
}

// A Type 3 glyph that shows a font whose glyph shows the first one again: the
// page ends at the nesting limit, quickly and in little memory, and looks as
// pdftoppm draws it (mutool does not finish this file).
TEST(TextPagesTest, Type3FontsShowingEachOtherRenderInBoundedTimeAndMemory) {
  VZ_ASSERT_TOOL("pdftoppm");
  TempDir folder("vz-text");
  const std::string pdf = kCorpus + "/pdf-association/safedocs/ContentStreamCycleType3insideType3.pdf";
  const PageImages images{folder.path + "/cycle-ours.png", folder.path + "/cycle-poppler", ""};
  // Peak resident kilobytes of the render, or a word when it fails or runs on.
  const char kPeak[] = R"(import resource, subprocess, sys
try:
    done = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, timeout=60)
    print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss if done.returncode == 0 else "failed")
except subprocess.TimeoutExpired:
    print("timeout")
)";
  const std::string peak = RunCommand("/usr/bin/python3 -c " + Quote(kPeak) + " " +
                                      vz_test::ProbeCommand() + " " + Quote(pdf) +
                                      " --render 0 --dpi 96 --out " + Quote(images.ours));
  // Sanitizer builds carry their shadow memory; a loop would grow far past this.
  EXPECT_LT(std::atol(peak.c_str()), 400 * 1024) << peak;
  EXPECT_GT(std::atol(peak.c_str()), 0) << peak;
  RunCommand("pdftoppm -r 96 -f 1 -l 1 -png -singlefile " + Quote(pdf) + " " +
             Quote(images.poppler));
  const std::vector<std::string> verdicts =
      Compare({PageImages{images.ours, images.poppler, images.poppler + ".png"}});
  ASSERT_EQ(1u, verdicts.size());
  EXPECT_EQ(0u, verdicts[0].find("match ")) << verdicts[0];
}

}  // namespace
