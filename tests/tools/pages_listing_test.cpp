// pdfprobe --pages against pdfinfo: one line per page with the displayed size
// in points and the page's quarter turns.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/corpus_manifest.h"
#include "tests/support/pdf_fixture.h"
#include "tests/tools/probe_test_support.h"

namespace {

using vz_test::HaveTool;
using vz_test::MakePdf;
using vz_test::ProbeCommand;
using vz_test::Quote;
using vz_test::RunCommand;
using vz_test::TempFilePath;
using vz_test::WriteTempFile;

struct PageLine {
  double width = 0;
  double height = 0;
  int turns = 0;
};

// pdfprobe's page lines, or false when it did not load the document.
bool ProbePages(const std::string& path, const std::string& password,
                std::vector<PageLine>& pages) {
  int status = -1;
  const std::string output = vz_test::RunProbe(path, password, "--pages", &status);
  if (status != 0) return false;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    int index = 0;
    PageLine page;
    if (std::sscanf(line.c_str(), "page %d %lf %lf %d", &index, &page.width, &page.height,
                    &page.turns) == 4) {
      EXPECT_EQ(static_cast<int>(pages.size()), index) << line;
      pages.push_back(page);
    }
  }
  return true;
}

// pdfinfo's sizes (unturned) and rotations.
bool InfoPages(const std::string& path, const std::string& password, int count,
               std::vector<PageLine>& pages) {
  std::string command = "pdfinfo -f 1 -l " + std::to_string(count) + " ";
  if (!password.empty()) command += "-upw " + Quote(password) + " ";
  int status = -1;
  const std::string output = RunCommand(command + Quote(path), &status);
  if (status != 0) return false;
  std::map<int, PageLine> byNumber;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    int number = 0;
    double w = 0, h = 0;
    int rotation = 0;
    if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &number, &w, &h) == 3) {
      byNumber[number].width = w;
      byNumber[number].height = h;
    } else if (std::sscanf(line.c_str(), "Page %d rot: %d", &number, &rotation) == 2) {
      byNumber[number].turns = ((rotation / 90) % 4 + 4) % 4;
    }
  }
  for (const auto& entry : byNumber) pages.push_back(entry.second);
  return true;
}

void ExpectSameAsPdfinfo(const std::string& path, const std::string& password) {
  SCOPED_TRACE(path);
  std::vector<PageLine> probed;
  // Every file given here opens in pdfinfo, so it must open here too.
  ASSERT_TRUE(ProbePages(path, password, probed)) << "pdfprobe listed no pages";
  std::vector<PageLine> info;
  if (!InfoPages(path, password, static_cast<int>(probed.size()), info)) return;
  ASSERT_EQ(info.size(), probed.size());
  for (size_t i = 0; i < probed.size(); ++i) {
    const PageLine& p = probed[i];
    const PageLine& q = info[i];
    if (q.width == 0 && q.height == 0) {
      // pdfinfo found no page there either (a broken page tree): a page
      // without a dictionary is shown as an empty 100 x 100 page.
      EXPECT_EQ(100, p.width) << "page " << i;
      EXPECT_EQ(100, p.height) << "page " << i;
      continue;
    }
    EXPECT_EQ(q.turns, p.turns) << "page " << i;
    // pdfinfo gives the box unturned; the listing gives it as displayed.
    const double w = (q.turns & 1) ? q.height : q.width;
    const double h = (q.turns & 1) ? q.width : q.height;
    EXPECT_LE(std::fabs(w - p.width), 1.0) << "page " << i;
    EXPECT_LE(std::fabs(h - p.height), 1.0) << "page " << i;
  }
}

class PagesListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VZ_ASSERT_TOOL("pdfinfo");
    const std::string output =
        RunCommand(ProbeCommand() + " " +
                   Quote(std::string(VZ_CORPUS_DIR) + "/debian/alqalam/lasthafs.pdf") + " --pages");
    // A probe that stops listing pages fails every test here.
    ASSERT_NE(output.find("page 0 "), std::string::npos) << "pdfprobe --pages lists no pages";
  }
};

TEST_F(PagesListingTest, CorpusPagesMatchPdfinfo) {
  int files = 0;
  for (const vz_test::CorpusFile& file : vz_test::ReadCorpusManifest()) {
    if (file.pages < 0) continue;                  // pdfinfo cannot open it
    if (file.encryption == "aes-256") continue;    // refused here as unsupported
    ExpectSameAsPdfinfo(file.path, file.userPassword);
    ++files;
  }
  EXPECT_GT(files, 100);
}

// Turned pages and a crop box inside the media box.
TEST_F(PagesListingTest, RotatedAndCroppedPagesMatchPdfinfo) {
  const std::vector<std::string> pages = {
      "/MediaBox [0 0 612 792] /CropBox [50 50 500 700]",
      "/MediaBox [0 0 612 792] /Rotate -90",
      "/MediaBox [0 0 300 400] /Rotate 450",
      "/MediaBox [10 20 210 420] /Rotate 180",
  };
  const std::string path = WriteTempFile("pages_listing_boxes.pdf", MakePdf(pages));
  ASSERT_FALSE(path.empty());
  std::vector<PageLine> probed;
  ASSERT_TRUE(ProbePages(path, "", probed));
  ASSERT_EQ(4u, probed.size());
  EXPECT_EQ(450, probed[0].width);
  EXPECT_EQ(3, probed[1].turns);
  EXPECT_EQ(792, probed[1].width);
  EXPECT_EQ(400, probed[2].width);
  ExpectSameAsPdfinfo(path, "");

  // qpdf's turn of a real file.
  VZ_ASSERT_TOOL("qpdf");
  const std::string turned = TempFilePath("pages_listing_turned.pdf");
  int status = -1;
  RunCommand("qpdf --rotate=+90:1 " +
                 Quote(std::string(VZ_CORPUS_DIR) + "/debian/alqalam/lasthafs.pdf") + " " +
                 Quote(turned),
             &status);
  ASSERT_EQ(0, status);
  probed.clear();
  ASSERT_TRUE(ProbePages(turned, "", probed));
  ASSERT_EQ(1u, probed.size());
  EXPECT_EQ(1, probed[0].turns);
  EXPECT_EQ(792, probed[0].width);
  ExpectSameAsPdfinfo(turned, "");
}

}  // namespace
