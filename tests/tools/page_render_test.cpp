// pdfprobe --render: page images of the size other renderers give, rotation
// applied, and corpus pages drawn only with paths matching the reference
// renderers by the published tolerance (../shared/tools/pagecompare.py).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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
using vz_test::PngSize;
using vz_test::Quote;
using vz_test::RunCommand;
using vz_test::TempDir;

TEST(PageRenderTest, PathOnlyCorpusPagesMatchTheReferences) {
  VZ_ASSERT_TOOL("pdftoppm");
  VZ_ASSERT_TOOL("mutool");
  // The corpus pages without text, images, shadings or patterns (pdffonts
  // and pdfimages list nothing for them).
  const std::vector<vz_test::CorpusPage> pages = {
      {"debian/libtext-pdf-perl/boon_graph.pdf", 0},
      {"pdf-association/pdf-differences/SelfIntersecting-Transparency.pdf", 0},
      {"verapdf-corpus/verapdf-6-1-10-t01-fail-c.pdf", 0},
      {"verapdf-corpus/verapdf-6-1-2-t01-fail-b.pdf", 0},
      {"verapdf-corpus/verapdf-6-1-3-t02-fail-a.pdf", 0},
      {"verapdf-corpus/verapdf-6-2-10-t02-pass-a.pdf", 0},
      {"verapdf-corpus/verapdf-6-2-4-4-t01-pass-h.pdf", 0},
  };
  ExpectCorpusPagesMatch(pages, "vz-render");
}

TEST(PageRenderTest, ImageAndSoftMaskCorpusPagesMatchTheReferences) {
  VZ_ASSERT_TOOL("pdftoppm");
  VZ_ASSERT_TOOL("mutool");
  // Images of every common encoding, drawn upright and through soft masks
  // (image SMasks and transparency groups), on pages with little text.
  const std::vector<vz_test::CorpusPage> pages = {
      {"debian/circuit-macros/keyboard.pdf", 0},
      {"debian/sha1cdsum/shattered-1.pdf", 0},
      {"generated/tcpdf-examples/example_009.pdf", 0},
      {"openpreserve-format-corpus/webCapture.pdf", 0},
      {"openpreserve-format-corpus/lorem-ipsum-plus-image.pdf", 0},
      {"pdfminer-six/issue-1057-tiff-predictor.pdf", 0},
      {"pikepdf/pal-1bit-rgb.pdf", 0},
      {"pikepdf/rle.pdf", 0},
      {"pypdf-sample-files/cmyk-image.pdf", 0},
      {"pypdf-sample-files/grayscale-image.pdf", 0},
      {"pypdf-sample-files/inline-image.pdf", 0},
      {"pypdf-sample-files/imagemagick-CCITTFaxDecode.pdf", 0},
      // Fill and stroke alpha from an ExtGState named by the empty name.
      {"pdf-association/safedocs/CompactedPDFSyntaxTest.pdf", 0},
  };
  ExpectCorpusPagesMatch(pages, "vz-render");
}

TEST(PageRenderTest, RotatedPageHasTheReferenceSizeAndOrientation) {
  // A page turned a quarter, of a size that is no whole number of pixels,
  // with a mark in one corner and bars along two edges.
  const std::string content =
      "1 0 0 rg 0 0 20 10 re f 0 0 1 rg 0 40 100.6 10.2 re f 0 g 90 0 10.6 50.2 re f";
  vz_test::PdfWriter w("%PDF-1.4\n");
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  w.Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100.6 50.2] /Rotate 90 /Contents 4 0 R >>");
  w.Obj(4,
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
  w.Trailer("<< /Size 5 /Root 1 0 R >>", w.XRefTable());
  TempDir folder("vz-render");
  const std::string pdf = folder.path + "/rotated.pdf";
  std::FILE* file = std::fopen(pdf.c_str(), "wb");
  ASSERT_NE(nullptr, file);
  std::fwrite(w.Text().data(), 1, w.Text().size(), file);
  std::fclose(file);
  const std::vector<PageImages> images = {MakeImages(pdf, 0, 72, "", folder.path, "72"),
                                          MakeImages(pdf, 0, 150, "", folder.path, "150")};
  for (const std::string& verdict : Compare(images))
    EXPECT_EQ(0u, verdict.find("match ")) << verdict;
  // 50.2 x 100.6 points turned, at 150 DPI.
  EXPECT_EQ((std::pair<uint32_t, uint32_t>{105, 210}), PngSize(images[1].ours));
}

TEST(PageRenderTest, ProbeRenderOptionAndItsFailures) {
  TempDir folder("vz-render");
  const std::string out = folder.path + "/page.png";
  const std::string encrypted = kCorpus + "/generated/tcpdf-driver/tcpdf-rc4-128.pdf";
  const std::string probe = vz_test::ProbeCommand() + " " + Quote(encrypted) + " ";
  int status = -1;
  // The first page of an encrypted file with its user password, at the
  // default of 72 DPI: A4.
  std::string text =
      RunCommand(probe + "--password tcuser --render 0 --out " + Quote(out), &status);
  EXPECT_EQ(0, status);
  EXPECT_NE(std::string::npos, text.find("render 0 596 842\n")) << text;
  EXPECT_EQ((std::pair<uint32_t, uint32_t>{596, 842}), PngSize(out));
  struct Case {
    const char* arguments;
    int status;
  } cases[] = {
      {"--render 0 --out /nonexistent/folder/page.png --password tcuser", 1},  // cannot write
      {"--render 5 --out page.png --password tcuser", 1},                      // no such page
      {"--render 0 --out page.png", 1},                                        // password refused
      {"--render 0", 1},                                                       // no output file
      {"--out page.png", 1},                                                   // no page
      {"--render -1 --out page.png", 1},
      {"--render 0 --dpi 0 --out page.png", 1},
  };
  for (const Case& c : cases) {
    RunCommand("cd " + Quote(folder.path) + " && " + probe + c.arguments, &status);
    EXPECT_EQ(c.status, status) << c.arguments;
  }
}

}  // namespace
