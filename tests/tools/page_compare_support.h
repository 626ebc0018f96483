#ifndef VZ_TESTS_TOOLS_PAGE_COMPARE_SUPPORT_H
#define VZ_TESTS_TOOLS_PAGE_COMPARE_SUPPORT_H

// Page images of pdfprobe --render beside pdftoppm's and mutool's, and the
// published comparison of them (../shared/tools/pagecompare.py).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/probe_test_support.h"

namespace vz_test {

const std::string kCorpus = VZ_CORPUS_DIR;
const std::string kCompare = std::string(VZ_CORPUS_DIR) + "/../tools/pagecompare.py";

// Width and height from a PNG file's header; 0, 0 when it is no PNG file.
inline std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {0, 0};
  unsigned char header[24] = {};
  const size_t got = std::fread(header, 1, sizeof(header), file);
  std::fclose(file);
  if (got != sizeof(header) || header[1] != 'P' || header[2] != 'N' || header[3] != 'G')
    return {0, 0};
  auto word = [&header](int at) {
    return static_cast<uint32_t>(header[at]) << 24 | header[at + 1] << 16 | header[at + 2] << 8 |
           header[at + 3];
  };
  return {word(16), word(20)};
}

// The three images of one page: ours and the two references.
struct PageImages {
  std::string ours, poppler, mupdf;
};

// Our render (through pdfprobe) and both references of a page (0-based) at
// dpi, written into folder under the name given.
inline PageImages MakeImages(const std::string& pdf, int page, int dpi, const std::string& password,
                      const std::string& folder, const std::string& name) {
  const PageImages images{folder + "/" + name + "-ours.png", folder + "/" + name + "-poppler",
                          folder + "/" + name + "-mupdf.png"};
  const std::string dpiText = std::to_string(dpi), number = std::to_string(page + 1);
  int status = -1;
  RunCommand(vz_test::ProbeCommand() + " " + Quote(pdf) + " --render " + std::to_string(page) +
                 " --dpi " + dpiText + " --out " + Quote(images.ours) +
                 (password.empty() ? "" : " --password " + Quote(password)),
             &status);
  EXPECT_EQ(0, status) << pdf;
  RunCommand("pdftoppm -r " + dpiText + " -f " + number + " -l " + number + " -png -singlefile" +
             (password.empty() ? "" : " -upw " + Quote(password)) + " " + Quote(pdf) + " " +
             Quote(images.poppler));
  RunCommand("mutool draw -q -r " + dpiText + (password.empty() ? "" : " -p " + Quote(password)) +
             " -o " + Quote(images.mupdf) + " " + Quote(pdf) + " " + number);
  EXPECT_EQ(PngSize(images.poppler + ".png"), PngSize(images.ours))
      << pdf << ": not the size pdftoppm gives";
  return images;
}

// The published comparison of each page, in one interpreter that loads its
// modules once: one verdict line per page, "match ...", "differs ..." or
// "size-mismatch".
inline std::vector<std::string> Compare(const std::vector<PageImages>& pages) {
  const char* script = R"(import sys
sys.path.insert(0, sys.argv[1])
import pagecompare
a = sys.argv[2:]
for i in range(0, len(a), 3):
    r = pagecompare.best(pagecompare.load(a[i]), [pagecompare.load(p) for p in a[i + 1:i + 3]])
    if r is None:
        print("size-mismatch")
    else:
        print("%s far %.4f psnr %.2f" % ("match" if r["match"] else "differs", r["far"], r["psnr"]))
)";
  std::string command =
      "/usr/bin/python3 -c " + Quote(script) + " " + Quote(kCompare.substr(0, kCompare.rfind('/')));
  for (const PageImages& page : pages)
    command +=
        " " + Quote(page.ours) + " " + Quote(page.poppler + ".png") + " " + Quote(page.mupdf);
  std::vector<std::string> verdicts;
  std::istringstream lines(RunCommand(command));
  for (std::string line; std::getline(lines, line);) verdicts.push_back(line);
  return verdicts;
}

// A page of a corpus file (0-based) in a comparison table.
struct CorpusPage {
  const char* file;
  int page;
};

// Each page drawn at 96 DPI beside both references, in a temporary folder
// named after prefix: every one matches by the published tolerance.
inline void ExpectCorpusPagesMatch(const std::vector<CorpusPage>& pages, const char* prefix) {
  TempDir folder(prefix);
  std::vector<PageImages> images;
  for (const CorpusPage& p : pages) {
    images.push_back(MakeImages(kCorpus + "/" + p.file, p.page, 96, "", folder.path,
                                std::to_string(images.size())));
  }
  const std::vector<std::string> verdicts = Compare(images);
  ASSERT_EQ(images.size(), verdicts.size());
  for (size_t i = 0; i < verdicts.size(); ++i)
    EXPECT_EQ(0u, verdicts[i].find("match ")) << pages[i].file << ": " << verdicts[i];
}

}  // namespace vz_test

#endif
